/*
 * Pauses a running match, resumes it or leaves it for the main menu, and checks what that does to
 * time, screen, sound and stored progress. One test compares the clock and the animation across a
 * pause, the next plays a single hit before leaving so that there is progress to keep, and the
 * last goes the other way and starts an arena from stored keys. The controller is looked up in the
 * loaded scene, so an arena must be loaded before Pause() is called.
 */
#include "duel/paused_controller.h"

#include <gtest/gtest.h>

#include "duel_fixture.h"
#include "platform/storage/stored_settings.h"

namespace {

class PauseTest : public duel_testing::DuelTest {
 protected:
  duel::PausedController& Pause() { return *E().FindFirst<duel::PausedController>(); }
};

TEST_F(PauseTest, PauseFreezesTheRoundAndResumeGoesOn) {
  LoadArena(1);
  Run(0.5f);
  Pause().PauseButton();
  EXPECT_EQ(E().timeScale(), 0);
  EXPECT_TRUE(Shown("pauseScreen"));
  EXPECT_FALSE(Shown("pauseButton") || Shown("tauntBar") || Shown("attackBar"));
  // Sampled after the pause has begun, so any progress during the five seconds that follow would
  // show as a difference.
  const float lead = Clock().countdownToCountdown;
  const auto state = P1().anim->CurrentStateName();
  const float clip = P1().anim->StateTime();
  Run(5.0f);
  EXPECT_EQ(Clock().countdownToCountdown, lead);
  EXPECT_EQ(P1().anim->CurrentStateName(), state);
  EXPECT_EQ(P1().anim->StateTime(), clip);

  Pause().ResumeButton();
  EXPECT_EQ(E().timeScale(), 1);
  EXPECT_FALSE(Shown("pauseScreen"));
  EXPECT_TRUE(Shown("pauseButton") && Shown("tauntBar") && Shown("attackBar"));
  Run(0.5f);
  EXPECT_LT(Clock().countdownToCountdown, lead);
}

TEST_F(PauseTest, ExitLeavesForTheMenuAndKeepsTheMatchResumable) {
  PlaceManagers();
  GM().wins = 1;
  LoadArena(2, 1);
  LeaveLeadIn();
  // Set once the lead-in is over, since the lead-in redraws this trait every frame. Left on, the
  // opponent could answer the player's mid with low and the hit would not come.
  P2().susceptible = false;
  P2().TauntHighAttackHigh();  // the player's mid beats it
  AtStage(0.02f);
  ASSERT_EQ(Clock().PlayerTwoCurrentHealth, 2);
  core::AudioManager::instance.get(E())->murmer02->Play();
  core::AudioManager::instance.get(E())->dojoAmbience01->Play();

  Pause().PauseButton();
  ASSERT_TRUE(E().Find("exitButton"));
  Pause().ExitButton();
  EXPECT_EQ(E().timeScale(), 1);
  EXPECT_FALSE(core::AudioManager::instance.get(E())->murmer02->isPlaying());
  EXPECT_FALSE(core::AudioManager::instance.get(E())->dojoAmbience01->isPlaying());
  EXPECT_FALSE(GM().easy || GM().medium || GM().hard || GM().chaos || GM().bossFight);
  EXPECT_EQ(GM().wins, 0);
  EXPECT_FALSE(Shown("canvas"));
  for (const char* o : {"oneHitori", "oneIbara", "oneMai", "oneNagatomo", "oneDummy", "twoHitori", "twoIbara", "twoMai",
                        "twoNagatomo", "twoDummy"}) {
    EXPECT_FALSE(Shown(o)) << o;
  }
  EXPECT_TRUE(Shown("screenSwipe"));
  Run(0.45f);
  EXPECT_FALSE(E().PendingSceneLoad());
  // The main menu loads after the transition (or is asked for, while its
  // screen is still to come); the resume keys stay.
  Run(0.2f);
  bool asked = E().CurrentSceneName() == "MainMenu";
  for (const auto& e : TakeErrors()) asked = asked || e == "no scene named MainMenu";
  EXPECT_TRUE(asked);
  EXPECT_EQ(settings.GetInt("resumeMatch"), 1);
  // The health left after the one hit. Leaving resets the manager's run but not these keys.
  EXPECT_EQ(settings.GetInt("resumeP2Health"), 2);
  EXPECT_EQ(settings.GetInt("resumeP2Character"), 1);
}

TEST_F(PauseTest, ANewArenaStartsBothFightersFromTheResumeKeys) {
  settings.SetInt("resumeP1Health", 1);
  settings.SetInt("resumeP2Health", 2);
  settings.SetInt("resumeP2Character", 3);
  // Code 4 puts nagatomo on the player's side, while the stored 3 brings up p2Mai: the opponent
  // comes from the key, not from the player's choice.
  LoadArena(3, 4);
  EXPECT_EQ(Clock().PlayerOneCurrentHealth, 1);
  EXPECT_EQ(Clock().PlayerTwoCurrentHealth, 2);
  EXPECT_TRUE(Shown("nagatomo"));
  EXPECT_TRUE(Shown("p2Mai"));
  EXPECT_FALSE(Shown("p2Hitori"));
  EXPECT_FALSE(GM().bossFight);
  // The markers fill from 01 upwards: health 1 hides 02, and health 2 hides 03.
  EXPECT_TRUE(Shown("PlayerOneHP01"));
  EXPECT_FALSE(Shown("PlayerOneHP02"));
  EXPECT_TRUE(Shown("PlayerTwoHP02"));
  EXPECT_FALSE(Shown("PlayerTwoHP03"));
}

}  // namespace
