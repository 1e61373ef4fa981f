/*
 * Tests how scene names are tied to the functions that build them: registering a name again throws
 * and leaves the first builder in place, while a ScopedOverride swaps the builder until its scope
 * ends. CatalogTestReal is registered during static initialisation and shared by both tests, so
 * each must leave its builder as it was.
 */
#include "platform/engine/scene_catalog.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/game_test.h"

namespace {

void BuildReal(platform::Engine& e) { e.CreateObject("real"); }
// The line of the Register call just below, which the error message has to quote; the two must
// stay adjacent.
const int kRealLine = __LINE__ + 1;
const bool kReal = platform::SceneCatalog::Register("CatalogTestReal", &BuildReal);

TEST(SceneCatalog, ASceneRegisteredTwiceIsAnErrorNamingBothPlacesAndKeepsTheFirst) {
  // Points at the Register call inside the try, so nothing may be inserted between here and there.
  const int again = __LINE__ + 2;
  try {
    platform::SceneCatalog::Register("CatalogTestReal", [](platform::Engine& e) { e.CreateObject("impostor"); });
    FAIL() << "a second registration was taken";
  } catch (const std::logic_error& e) {
    const std::string here = __FILE__;
    EXPECT_EQ(std::string(e.what()), "scene CatalogTestReal registered twice: at " + here + ":" +
                                         std::to_string(kRealLine) + " and at " + here + ":" + std::to_string(again));
  }
  EXPECT_EQ(*platform::SceneCatalog::BuilderFor("CatalogTestReal")->target<void (*)(platform::Engine&)>(), &BuildReal);
}

class ScopedOverride : public testing_support::GameTest {
 protected:
  // The scenes differ in the name of the object they create, so finding it tells which builder
  // ran.
  bool Has(const char* object) { return E().Find(object) != nullptr; }
};

TEST_F(ScopedOverride, TheRealBuilderIsBackAfterTheOverrideAndAnAddedSceneIsGone) {
  {
    // Overrides nest: inner hides stub, stub hides the real builder, and leaving a scope brings
    // back the one beneath. Nothing lies beneath added, so its name disappears.
    const platform::SceneCatalog::ScopedOverride stub("CatalogTestReal",
                                                      [](platform::Engine& e) { e.CreateObject("stub"); });
    const platform::SceneCatalog::ScopedOverride added("CatalogTestAdded", [](platform::Engine&) {});
    {
      const platform::SceneCatalog::ScopedOverride inner("CatalogTestReal",
                                                         [](platform::Engine& e) { e.CreateObject("inner"); });
      Load("CatalogTestReal");
      EXPECT_TRUE(Has("inner"));
    }
    Load("CatalogTestReal");
    EXPECT_TRUE(Has("stub") && !Has("real"));
    EXPECT_NE(platform::SceneCatalog::BuilderFor("CatalogTestAdded"), nullptr);
  }
  Load("CatalogTestReal");
  EXPECT_TRUE(Has("real") && !Has("stub"));
  EXPECT_EQ(platform::SceneCatalog::BuilderFor("CatalogTestAdded"), nullptr);
}

}  // namespace
