#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "support/game_test.h"

namespace {

class ClosedScenes : public testing_support::GameTest, public ::testing::WithParamInterface<const char*> {};

// A player who reaches a screen that is not open yet gets back to the main menu.
TEST_P(ClosedScenes, LeadBackToTheMainMenu) {
  Load(GetParam());
  Frames(2);
  auto* back = E().Find("backButton");
  ASSERT_NE(back, nullptr);
  ASSERT_TRUE(back->GetComponent<platform::Button>()->Press());
  Run(1.0f);
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(EntryScreens, ClosedScenes, ::testing::Values("Quest"));

}  // namespace
