/*
 * Runs the splash scene past its two timed points, where the menu music starts and the main menu
 * takes over, and calls the hand-over directly with another target scene.
 */
#include "menus/splash_screen_transition.h"

#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "scenes/menu_clips.h"

namespace {

class SplashTest : public menus_test::MenuTest {};

TEST_F(SplashTest, TheAnimationStartsTheMusicThenHandsOverToTheMainMenu) {
  Load("Splash");
  EXPECT_FALSE(MusicPlaying());
  // The 0.05 s margin carries over to the second wait, so both checks fall just past their mark.
  Run(scenes::kSplashMusicAt + 0.05f);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(E().CurrentSceneName(), "Splash");
  Run(scenes::kSplashHandOverAt - scenes::kSplashMusicAt);
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
  EXPECT_TRUE(CuePlaying(27, 28));
  EXPECT_TRUE(MusicPlaying());  // the menu keeps the music going
}

TEST_F(SplashTest, TransitionLoadsTheConfiguredSceneAtOnce) {
  Load("Splash");
  auto& splash = The<menus::SplashScreenTransition>();
  splash.mainMenuScene = "MoreMenu";
  splash.TransitionToMainMenu();
  Frames(1);
  EXPECT_EQ(E().CurrentSceneName(), "MoreMenu");
}

}  // namespace
