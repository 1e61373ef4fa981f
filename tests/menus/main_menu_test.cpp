/*
 * Drives the main menu by taps and by handler name, and checks which objects show and which scene
 * follows. Play branches on the ShownRules key: without it the rules pop-up opens and its own
 * buttons lead on, with it the swipe starts at once. A scene change runs in two steps, first the
 * swipe over the hidden menu and then the load, so the tests look at the objects before
 * FinishSwipe and at the scene name after it.
 */
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "menus/menu_fixture.h"
#include "platform/engine/game_object.h"

namespace {

class MainMenuTest : public menus_test::MenuTest {
 protected:
  void SetUp() override {
    Load("MainMenu");
    Frames(1);
  }
};

TEST_F(MainMenuTest, OpensWithPlayAndFighterAndWithoutDojoButton) {
  EXPECT_FALSE(Active("dojoButton"));
  EXPECT_TRUE(Active("playButton"));
  EXPECT_TRUE(Active("moreButton"));
  EXPECT_TRUE(Active("mainMenuCharacter"));
  EXPECT_FALSE(Active("rulesPopUp"));
  EXPECT_FALSE(Active("resumeMatchUI"));
  EXPECT_FALSE(Active("screenSwipe"));
}

TEST_F(MainMenuTest, FirstPlayShowsTheRulesPopUpOnceAndWritesTheKey) {
  // The key must be absent here, because its mere presence would skip the pop-up.
  ASSERT_FALSE(settings.HasKey("ShownRules"));
  Tap("playButton");
  EXPECT_TRUE(Active("rulesPopUp"));
  EXPECT_TRUE(Active("rulesPageOne"));
  EXPECT_FALSE(Active("rulesPageTwo"));
  EXPECT_EQ(settings.GetInt("ShownRules"), 1);
  EXPECT_FALSE(Active("playButton"));
  EXPECT_FALSE(Active("moreButton"));
  // No swipe: the pop-up waits for the player.
  Run(1.0f);
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
  EXPECT_FALSE(Active("screenSwipe"));

  Tap("rulesNextButton");
  EXPECT_FALSE(Active("rulesPageOne"));
  EXPECT_TRUE(Active("rulesPageTwo"));
  Tap("rulesPlayButton");
  EXPECT_FALSE(Active("rulesPopUp"));
  EXPECT_TRUE(Active("screenSwipe"));
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "ModeSelect");
}

TEST_F(MainMenuTest, PlayAfterTheRulesWereShownSwipesStraightToModeSelect) {
  settings.SetInt("ShownRules", 1);
  Tap("playButton");
  EXPECT_FALSE(Active("rulesPopUp"));
  auto* swipe = Obj("screenSwipe");
  EXPECT_TRUE(swipe->activeInHierarchy());
  EXPECT_GE(swipe->rotationZ, 0.0f);
  EXPECT_LE(swipe->rotationZ, 360.0f);
  // The round trip through int proves a whole number of degrees: 137.0 comes back equal, 137.5
  // comes back as 137 and fails.
  EXPECT_EQ(swipe->rotationZ, static_cast<float>(static_cast<int>(swipe->rotationZ)));
  EXPECT_TRUE(CuePlaying(19, 21));
  // The load waits for the swipe.
  Run(0.4f);
  // 0.4 s is short of the 0.5 s swipe, so an early load would show here.
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "ModeSelect");
}

TEST_F(MainMenuTest, ThePresenceOfTheKeyCountsNotItsValue) {
  settings.SetInt("ShownRules", 0);
  Tap("playButton");
  EXPECT_FALSE(Active("rulesPopUp"));
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "ModeSelect");
}

TEST_F(MainMenuTest, RulesButtonOfThePopUpStopsTheMusicAndOpensTheRules) {
  ASSERT_TRUE(MusicPlaying());  // started by the fighter's first frame
  Tap("playButton");
  Tap("rulesNextButton");
  Tap("rulesPagesButton");
  EXPECT_FALSE(Active("rulesPopUp"));
  EXPECT_FALSE(MusicPlaying());
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "Rules");
  Frames(2);
  EXPECT_FALSE(MusicPlaying());  // the rules scene does not restart it
}

TEST_F(MainMenuTest, LeavingButtonsHideTheMenuAndLoadTheirScene) {
  struct Case {
    const char* op;
    const char* scene;
  };
  const Case cases[] = {{"More", "MoreMenu"},
                        {"PlayDojo", "DojoOrRules"},
                        {"LoadArenaScene", "Arena"},
                        {"LoadDifficultyScene", "DifficultySelect"}};
  for (const auto& c : cases) {
    Load("MainMenu");
    Frames(1);
    // Calling by name works without a visible button, which Tap insists on, and dojoButton is
    // hidden in this menu.
    ASSERT_TRUE(E().Call(The<menus::MainMenu>(), c.op)) << c.op;
    FinishSwipe();
    EXPECT_EQ(E().CurrentSceneName(), c.scene) << c.op;
  }
}

TEST_F(MainMenuTest, MoreHidesTheFourMainObjects) {
  Tap("moreButton");
  // dojoButton and resumeMatchUI were already hidden when the menu opened, so for them this checks
  // that More does not bring them up.
  for (const char* name : {"dojoButton", "playButton", "moreButton", "resumeMatchUI"}) {
    EXPECT_FALSE(Active(name)) << name;
  }
  EXPECT_TRUE(Active("screenSwipe"));
}

}  // namespace
