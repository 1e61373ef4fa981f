/*
 * Builds small chains of nested panels, switches some of their looks off and checks the layer that
 * the collected draw list gives each object. Collection runs once, after the chains and their
 * flags are in place, and the results are then looked up by object name.
 */
#include "client/scene_items.h"

#include <gtest/gtest.h>

#include "platform/ui/visual.h"
#include "scenes/scene_kit.h"
#include "support/game_test.h"

namespace {

class SceneItemsTest : public testing_support::GameTest {};

// The window draws an object on the layer the scenes build it for: its own
// enabled look's, else what its parent is drawn on; a disabled look decides
// nothing.
TEST_F(SceneItemsTest, AnItemsLayerFollowsItsNearestEnabledLook) {
  struct Case {
    const char* name;
    bool parentLookOn, ownLookOn;
    int want;
  };
  // With looks on layers 2, 5 and 9 from the top down, the expected number tells which one
  // decided: ownOff falls back to the parent's 5, and parentOff passes that too and reaches 2.
  const Case cases[] = {
      {"bothOn", true, true, 9},
      {"ownOff", true, false, 5},
      {"parentOff", false, false, 2},  // the grandparent's
      {"onlyOwn", false, true, 9},
  };
  for (const auto& c : cases) {
    auto& top = scenes::Panel(E(), std::string(c.name) + "Top", nullptr, "panel", 100, 100, 10, 10, {}, 2);
    auto& parent = scenes::Panel(E(), std::string(c.name) + "Parent", &top, "panel", 0, 0, 10, 10, {}, 5);
    auto& own = scenes::Panel(E(), c.name, &parent, "panel", 0, 0, 10, 10, {}, 9);
    scenes::Label(E(), std::string(c.name) + "Caption", &own, "x", 0, 0, 20);
    parent.GetComponent<platform::Visual>()->enabled = c.parentLookOn;
    own.GetComponent<platform::Visual>()->enabled = c.ownLookOn;
  }
  std::vector<client::SceneItem> items;
  client::CollectSceneItems(E(), items);
  for (const auto& c : cases) {
    for (const std::string& name : {std::string(c.name), std::string(c.name) + "Caption"}) {
      const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.object->name() == name; });
      ASSERT_NE(it, items.end()) << name;
      // An object whose look is off stays in the list with a layer but no visual; the caption is
      // left out of this check.
      if (name == c.name) {
        EXPECT_EQ(it->visual != nullptr, c.ownLookOn) << name << ": a disabled look is not drawn";
      }
      EXPECT_EQ(it->layer, c.want) << name;
      EXPECT_EQ(platform::DrawLayerOf(*it->object), c.want) << name;
    }
  }
}

}  // namespace
