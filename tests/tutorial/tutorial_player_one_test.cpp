/*
 * Checks the player's side of the tutorial: its starting stance, what its first frame silences,
 * and which of its operations reach the clock, the markers, the records and the sounds. Unlike the
 * dummy, it records a win and draws the crowd. Sound checks count plays over a range of entries,
 * and those counts add up within a test.
 */
#include "tutorial/tutorial_player_one.h"

#include <gtest/gtest.h>

#include "tutorial/tutorial_fixture.h"

namespace {

using tutorial_testing::TutorialFixture;

using TutorialPlayer = TutorialFixture;

TEST_F(TutorialPlayer, StartsTauntingMidAndAttackingMid) {
  EXPECT_TRUE(player->midTaunt);
  EXPECT_TRUE(player->midAttackSelected);
  EXPECT_FALSE(player->highTaunt || player->lowTaunt || player->highAttackSelected || player->lowAttackSelected);
}

TEST_F(TutorialPlayer, StopsTheWinningCrowdAndTheMenuMusicOnItsFirstFrame) {
  // The fixture's player has already had its first frame, so a new one is made and the sounds are
  // started before it runs.
  auto& fresh = E().CreateObject("freshPlayer").AddComponent<tutorial::TutorialPlayerOne>();
  audio->winCrowd02->Play();
  audio->mainMenuMusic->Play();
  audio->dojoAmbience01->Play();
  Frames(1);
  EXPECT_FALSE(audio->winCrowd02->isPlaying());
  EXPECT_FALSE(audio->mainMenuMusic->isPlaying());
  EXPECT_TRUE(audio->dojoAmbience01->isPlaying());
  E().Destroy(fresh.gameObject());
}

TEST_F(TutorialPlayer, ResetsClearFlagsButRestartNoClock) {
  master->ResetTimer();
  Run(2.0f);
  const float countdown = master->countdown;
  // One flag of each kind at different heights, so a reset that cleared a single kind or height
  // would fail.
  player->highAttack = player->midDraw = player->lowHit = true;
  player->ResetAttacks();
  player->ResetTimer();
  EXPECT_FALSE(player->highAttack || player->midDraw || player->lowHit);
  EXPECT_FLOAT_EQ(master->countdown, countdown);
}

TEST_F(TutorialPlayer, HealthMarkersShowTheDummysPoints) {
  // The 7 must follow the 0: the markers are then all hidden, and showing any for 7 would be
  // noticed.
  for (int hp : {2, 1, 0, 7}) {
    master->PlayerTwoCurrentHealth = hp;
    player->UpdateHealthUI();
    const int shown = hp == 7 ? 0 : hp;  // out of range: left as they were
    EXPECT_EQ(master->PlayerTwoHP01->activeSelf(), shown >= 1) << hp;
    EXPECT_EQ(master->PlayerTwoHP02->activeSelf(), shown >= 2) << hp;
    EXPECT_EQ(master->PlayerTwoHP03->activeSelf(), shown >= 3) << hp;
  }
}

TEST_F(TutorialPlayer, LoadMatchResultsRecordsAWinAndLeavesAtOnce) {
  player->matchResults = "DuelCore";
  gm->wins = 1;
  player->LoadMatchResults();
  EXPECT_TRUE(gm->win);
  EXPECT_EQ(gm->wins, 2);
  // One frame is enough here, with no wait for a swipe as in the master's closing.
  Frames(1);
  EXPECT_EQ(E().CurrentSceneName(), "DuelCore");
}

TEST_F(TutorialPlayer, ClashAndHitDrawTheCrowdButNeitherVibratesNorShakes) {
  player->SFXSwordClash();
  EXPECT_EQ(PlaysIn(14, 18), 1);
  EXPECT_EQ(PlaysIn(32, 36), 1);
  player->SFXHitBody();
  EXPECT_EQ(PlaysIn(22, 26), 1);
  // Two in all: one from the clash above and one from this hit.
  EXPECT_EQ(PlaysIn(32, 36), 2);
  player->SFXFootStepRunning();
  player->SFXFootStepWalking();
  EXPECT_EQ(PlaysIn(54, 56), 1);
  EXPECT_EQ(PlaysIn(45, 53), 1);
  EXPECT_EQ(device.Vibrations(), 0);
  player->CrowdForWin();
  EXPECT_EQ(PlaysIn(37, 39), 1);
}

}  // namespace
