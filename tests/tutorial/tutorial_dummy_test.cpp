/*
 * Checks how the dummy picks its taunt and attack, and what its operations leave alone. The stance
 * depends on the master's progress: fixed in the attack lessons, an answer to the player's taunt
 * in the taunt lessons, and in sparring either that answer or one random choice. Stance rules run
 * per frame, so tests of them set the player's taunt, run frames and then read the flags, while
 * tests of single operations read the result with no frame between.
 */
#include "tutorial/tutorial_dummy.h"

#include <gtest/gtest.h>

#include "tutorial/tutorial_fixture.h"

namespace {

using duel::FlagKind;
using duel::Height;
using tutorial_testing::TutorialFixture;

using DummyStance = TutorialFixture;
using DummyOperations = TutorialFixture;

struct Stance {
  Height taunt, attack;
};

// Reads all three heights of both kinds, so a second taunt or attack left set fails as surely as a
// missing one.
void ExpectStance(const tutorial::TutorialDummy& d, Stance s) {
  for (Height h : {Height::kHigh, Height::kMid, Height::kLow}) {
    EXPECT_EQ(d.Flag(FlagKind::kTaunt, h), h == s.taunt) << "taunt " << static_cast<int>(h);
    EXPECT_EQ(d.Flag(FlagKind::kAttackSelected, h), h == s.attack) << "attack " << static_cast<int>(h);
  }
}

TEST_F(DummyStance, AttackLessonsFixTheStanceWhateverThePlayerDoes) {
  const Stance stances[3] = {
      {Height::kLow, Height::kLow}, {Height::kHigh, Height::kHigh}, {Height::kMid, Height::kMid}};
  for (int lesson = 1; lesson <= 3; ++lesson) {
    SCOPED_TRACE(lesson);
    for (Height taunt : {Height::kHigh, Height::kMid, Height::kLow}) {
      player->SetTaunt(taunt);
      dummy->TauntHighAttackLow();  // anything else the dummy may have held
      Frames(1);
      ExpectStance(*dummy, stances[lesson - 1]);
      EXPECT_FALSE(dummy->susceptible);
    }
    // The commanded attack beats the dummy's.
    EXPECT_TRUE(duel::Beats(lesson == 1   ? Height::kHigh
                            : lesson == 2 ? Height::kMid
                                          : Height::kLow,
                            stances[lesson - 1].attack));
    // PassLessons starts again from answer 1 each time. For lesson 2 it first answers high, which
    // is wrong while lesson 2 is open and changes no objective, then mid, which passes it. One new
    // lesson is therefore passed per turn of the loop.
    PassLessons(lesson);
  }
}

TEST_F(DummyStance, TauntLessonsAnswerThePlayersTauntEveryFrame) {
  PassLessons(3);
  // Player high: mid, mid; mid: low, low; low: high, high.
  const Stance answers[3] = {
      {Height::kMid, Height::kMid}, {Height::kLow, Height::kLow}, {Height::kHigh, Height::kHigh}};
  for (int lesson = 4; lesson <= 6; ++lesson) {
    SCOPED_TRACE(lesson);
    for (Height taunt : {Height::kHigh, Height::kMid, Height::kLow}) {
      player->SetTaunt(taunt);
      Frames(1);
      EXPECT_TRUE(dummy->susceptible);
      EXPECT_FALSE(dummy->liar);
      // Relies on high, mid and low having the values 0, 1 and 2, in the order of the answers
      // table.
      ExpectStance(*dummy, answers[static_cast<int>(taunt)]);
    }
    PassLessons(0);
    // No ResetAttacks is needed after this round, because a taunt lesson raises no attack or hit
    // flags.
    master->ResetTimer();
    Answer(lesson);
    master->RoundResults();
  }
}

TEST_F(DummyStance, APlayerWhoTauntsHighAndAttacksLowBeatsTheAnsweringDummy) {
  PassLessons(6);
  master->ResetTimer();
  // Set after ResetTimer, which redraws this flag at random once the lessons are over.
  dummy->susceptible = true;
  player->TauntHigh();
  player->SelectLowAttack();
  Frames(1);
  ExpectStance(*dummy, {Height::kMid, Height::kMid});
  master->RoundResults();
  EXPECT_TRUE(master->sayGood);
  EXPECT_EQ(master->PlayerTwoCurrentHealth, 2);
}

TEST_F(DummyStance, AnUnreadingSparringDummyChoosesAtRandomOnceInTheScene) {
  PassLessons(6);
  dummy->susceptible = false;
  dummy->TauntLowAttackMid();  // a stance no honest choice takes
  master->ResetTimer();
  Run(0.2f);  // into the window showing 5
  ASSERT_TRUE(master->timer05);
  EXPECT_TRUE(dummy->timerCode02Done);
  // Honest means taunt and attack at the same height. The low and mid stance set above does not
  // count, so this turns true only if the dummy has replaced it.
  bool honest = false;
  for (Height h : {Height::kHigh, Height::kMid, Height::kLow}) {
    honest |= dummy->Flag(FlagKind::kTaunt, h) && dummy->Flag(FlagKind::kAttackSelected, h);
  }
  EXPECT_TRUE(honest) << "one of the three honest combinations";

  // Later rounds keep that stance: the marker is never cleared.
  dummy->TauntLowAttackMid();
  master->ResetTimer();
  // Cleared again after the reset's redraw: a dummy that reads the player would overwrite the low
  // and mid stance on the next frame, and the test could not tell whether the random choice had
  // been repeated.
  dummy->susceptible = false;
  Run(0.2f);
  ASSERT_TRUE(master->timer05);
  ExpectStance(*dummy, {Height::kLow, Height::kMid});
}

TEST_F(DummyStance, NoRandomChoiceDuringTheLessons) {
  PassLessons(3);
  master->ResetTimer();
  Run(0.2f);
  ASSERT_TRUE(master->timer05);
  EXPECT_FALSE(dummy->timerCode02Done);
}

TEST_F(DummyOperations, CombinationsAndMatchStartSetOneTauntAndOneAttack) {
  // By name, as the dummy's scheduled choices reach them.
  struct Case {
    const char* op;
    Stance want;
  };
  const Case cases[] = {
      {"TauntHighAttackHigh", {Height::kHigh, Height::kHigh}}, {"TauntMidAttackMid", {Height::kMid, Height::kMid}},
      {"TauntLowAttackLow", {Height::kLow, Height::kLow}},     {"TauntHighAttackLow", {Height::kHigh, Height::kLow}},
      {"TauntMidAttackHigh", {Height::kMid, Height::kHigh}},   {"TauntLowAttackMid", {Height::kLow, Height::kMid}},
  };
  // No frame may run in this loop: with lesson 1 open, a single frame would force the dummy back
  // to low and low.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.op);
    ASSERT_TRUE(E().Call(*dummy, k.op));
    ExpectStance(*dummy, k.want);
  }
  dummy->lowHitDie = dummy->lowDead = dummy->highDraw = true;
  dummy->midAttackWon = true;
  dummy->MatchStart();
  ExpectStance(*dummy, {Height::kMid, Height::kMid});
  EXPECT_FALSE(dummy->lowHitDie || dummy->lowDead || dummy->highDraw);
  EXPECT_TRUE(dummy->midAttackWon) << "a won flag is never cleared";
}

TEST_F(DummyOperations, RestartsNoClockAndRecordsNothing) {
  master->ResetTimer();
  Run(2.0f);
  const float countdown = master->countdown;
  dummy->lowHit = true;
  dummy->ResetAttacks();
  dummy->ResetTimer();
  EXPECT_FALSE(dummy->lowHit);
  EXPECT_FLOAT_EQ(master->countdown, countdown);
  gm->wins = 2;
  dummy->LoadMatchResults();
  dummy->CrowdForWin();
  EXPECT_EQ(gm->wins, 2);
  EXPECT_FALSE(gm->win);
  // Read after CrowdForWin too, so it also shows that CrowdForWin logged nothing after this line.
  EXPECT_EQ(device.LogLines().back(), "P2 LoadMatchResults");
  EXPECT_EQ(PlaysIn(37, 39), 0);
}

TEST_F(DummyOperations, HealthMarkersShowThePlayersPoints) {
  for (int hp : {3, 2, 1, 0}) {
    // The dummy draws the player's markers, and the player's script draws the dummy's. With 2
    // points, markers 01 and 02 show and 03 is hidden.
    master->PlayerOneCurrentHealth = hp;
    dummy->UpdateHealthUI();
    EXPECT_EQ(master->PlayerOneHP01->activeSelf(), hp >= 1);
    EXPECT_EQ(master->PlayerOneHP02->activeSelf(), hp >= 2);
    EXPECT_EQ(master->PlayerOneHP03->activeSelf(), hp >= 3);
  }
}

TEST_F(DummyOperations, RelaysUseTheSoftFloorAndNoExtras) {
  dummy->SFXFootStepRunning();
  dummy->SFXFootStepWalking();
  dummy->SFXSwordClash();
  dummy->SFXHitBody();
  EXPECT_EQ(PlaysIn(54, 56), 1);
  EXPECT_EQ(PlaysIn(45, 53), 1);
  EXPECT_EQ(PlaysIn(5, 13), 0);
  EXPECT_EQ(PlaysIn(14, 18), 1);
  EXPECT_EQ(PlaysIn(22, 26), 1);
  // The same clash and hit on the player's side each add one play in this range; the dummy's add
  // none.
  EXPECT_EQ(PlaysIn(32, 36), 0);
  EXPECT_EQ(device.Vibrations(), 0);
}

}  // namespace
