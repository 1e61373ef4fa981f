/*
 * Calls the pause, resume and exit handlers directly and reads back the time scale, the objects'
 * active state, the sounds, the settings and the scene. The controller is wired to the fixture's
 * own master, player, canvas and bars, so what a handler does shows on the objects the tests
 * inspect. Leaving takes time: the objects change at once, but the scene follows about half a
 * second later, so frames must run before it is checked.
 */
#include "tutorial/paused_controller_tutorial.h"

#include <gtest/gtest.h>

#include "tutorial/tutorial_fixture.h"

namespace {

using tutorial_testing::TutorialFixture;

class DojoPause : public TutorialFixture {
 protected:
  void SetUp() override {
    // The base fixture must run first: canvas, the bars, master and player are null until it has
    // built them.
    TutorialFixture::SetUp();
    pauseScreen = &E().CreateObject("pauseScreen", canvas);
    pauseScreen->SetActive(false);
    pauseButton = &E().CreateObject("pauseButton", canvas);
    pause = &E().CreateObject("pausedController").AddComponent<tutorial::PausedControllerTutorial>();
    pause->tauntBar = tauntBar;
    pause->attackBar = attackBar;
    pause->pauseScreen = pauseScreen;
    pause->pauseButton = pauseButton;
    pause->screenSwipe = swipe;
    pause->canvas = canvas;
    pause->tutorialMaster = &master->gameObject();
    pause->tutorialPlayer = &player->gameObject();
    pause->mainMenuScene = "DuelCore";
  }
  platform::GameObject* pauseScreen = nullptr;
  platform::GameObject* pauseButton = nullptr;
  tutorial::PausedControllerTutorial* pause = nullptr;
};

TEST_F(DojoPause, PauseFreezesTheLessonAndResumeGoesOn) {
  master->ResetTimer();
  Run(1.0f);
  pause->PauseButton();
  EXPECT_EQ(E().timeScale(), 0);
  EXPECT_TRUE(pauseScreen->activeSelf());
  EXPECT_FALSE(pauseButton->activeSelf());
  // Read before a frame runs, because the master's per-frame rule shows the attack bar again even
  // at time scale 0.
  EXPECT_FALSE(attackBar->activeSelf());
  EXPECT_FALSE(tauntBar->activeSelf());
  const float countdown = master->countdown;
  Run(3.0f);
  EXPECT_FLOAT_EQ(master->countdown, countdown);
  pause->ResumeButton();
  EXPECT_EQ(E().timeScale(), 1);
  EXPECT_FALSE(pauseScreen->activeSelf());
  EXPECT_TRUE(pauseButton->activeSelf());
  Run(1.0f);
  EXPECT_LT(master->countdown, countdown);
}

TEST_F(DojoPause, LeavingStoresNothingAndDoesNotCompleteTheTutorial) {
  // Leave in the middle of the last sparring round, the dummy at one point.
  PassLessons(6);
  // Low beats mid, so judging this round would take the dummy from 1 to 0 and complete the
  // tutorial. Leaving must not judge it.
  master->PlayerTwoCurrentHealth = 1;
  master->ResetTimer();
  dummy->TauntMidAttackMid();
  dummy->susceptible = false;
  player->SelectLowAttack();
  audio->dojoAmbience03->Play();
  audio->mainMenuMusic->Play();
  const auto keysBefore = settings.Values();
  pause->PauseButton();
  pause->ExitButton();
  EXPECT_EQ(E().timeScale(), 1);
  EXPECT_FALSE(audio->dojoAmbience03->isPlaying());
  EXPECT_TRUE(audio->mainMenuMusic->isPlaying()) << "only the dojo's ambience is stopped";
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_FALSE(master->gameObject().activeSelf());
  EXPECT_FALSE(player->gameObject().activeSelf());
  EXPECT_TRUE(swipe->activeSelf());
  EXPECT_EQ(PlaysIn(19, 21), 1);
  // The scene changes between 0.45 s and 0.55 s after the exit.
  Run(0.45f);
  EXPECT_EQ(E().CurrentSceneName(), "");
  EXPECT_FALSE(master->tutorialComplete);
  EXPECT_EQ(settings.Values(), keysBefore);
  Run(0.1f);
  EXPECT_EQ(E().CurrentSceneName(), "DuelCore");
  EXPECT_FALSE(gm->tutorialCompleted);
  EXPECT_FALSE(settings.HasKey("tutorialCompleted"));
  EXPECT_FALSE(settings.HasKey("dummyUnlocked"));
}

}  // namespace
