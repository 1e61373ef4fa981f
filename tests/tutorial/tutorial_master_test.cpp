/*
 * Plays rounds by calling the master's operations by hand: ResetTimer opens a round, the fighters'
 * choices are set, and RoundResults judges it once. Six objectives are passed in order, three by
 * attack and three by taunt; after them the same RoundResults judges sparring blows against the
 * dummy's health. The judging tests run no frames between these calls, so per-frame rules cannot
 * change a choice before it is judged. Tests of the clock, the bars and the first frame do run
 * frames, because those states are updated there.
 */
#include "tutorial/tutorial_master.h"

#include <gtest/gtest.h>

#include "tutorial/tutorial_fixture.h"

namespace {

using duel::FlagKind;
using duel::Height;
using tutorial_testing::TutorialFixture;

using MasterLessons = TutorialFixture;
using MasterSparring = TutorialFixture;
using MasterClock = TutorialFixture;
using MasterFirstFrame = TutorialFixture;
using MasterLeaving = TutorialFixture;

struct Command {
  bool high, mid, low;
};
Command CommandOf(const tutorial::TutorialMaster& m) { return {m.commandHigh, m.commandMid, m.commandLow}; }

// Takes the objective's number from 1 to 6, as FirstOpenObjective returns it; 0 or 7 would read
// outside the array.
bool Done(const tutorial::TutorialMaster& m, int objective) {
  const bool done[6] = {m.tutorialObjectiveOneCompleted,   m.tutorialObjectiveTwoCompleted,
                        m.tutorialObjectiveThreeCompleted, m.tutorialObjectiveFourCompleted,
                        m.tutorialObjectiveFiveCompleted,  m.tutorialObjectiveSixCompleted};
  return done[objective - 1];
}

// The command each lesson shows, high, mid, low, high, mid, low.
constexpr Command kCommands[6] = {{true, false, false}, {false, true, false}, {false, false, true},
                                  {true, false, false}, {false, true, false}, {false, false, true}};

TEST_F(MasterLessons, EachLessonIsCommandedInTurnAndPassedByItsAnswer) {
  for (int lesson = 1; lesson <= 6; ++lesson) {
    SCOPED_TRACE(lesson);
    // Instruction comes before ResetTimer here because the reset withdraws the command. The
    // command has to be read in between.
    master->Instruction();
    const Command c = CommandOf(*master);
    EXPECT_EQ(c.high, kCommands[lesson - 1].high);
    EXPECT_EQ(c.mid, kCommands[lesson - 1].mid);
    EXPECT_EQ(c.low, kCommands[lesson - 1].low);
    EXPECT_FALSE(master->saySpar);
    master->ResetTimer();
    EXPECT_FALSE(master->commandHigh || master->commandMid || master->commandLow);
    Answer(lesson);
    master->RoundResults();
    EXPECT_TRUE(master->sayGood);
    EXPECT_FALSE(master->sayBaka);
    // Checks the whole row after each round: after lesson 2, objectives 1 and 2 are done and 3 to
    // 6 are still open.
    for (int o = 1; o <= 6; ++o) EXPECT_EQ(Done(*master, o), o <= lesson) << "objective " << o;
  }
  // With no objective open, Instruction announces sparring instead of a command and clears the
  // praise left by lesson 6.
  master->Instruction();
  EXPECT_TRUE(master->saySpar);
  EXPECT_FALSE(master->commandHigh || master->commandMid || master->commandLow);
  EXPECT_FALSE(master->sayGood || master->sayBaka);
}

TEST_F(MasterLessons, AWrongAnswerIsScoldedAndTheSameCommandComesAgain) {
  // Every wrong answer of each lesson: the other attacks in the attack lessons,
  // the other taunts in the taunt lessons.
  for (int lesson = 1; lesson <= 6; ++lesson) {
    SCOPED_TRACE(lesson);
    for (int wrong = 1; wrong <= 6; ++wrong) {
      // Answers 1 to 3 are attacks and 4 to 6 are taunts, so lesson 2 is tried with 1 and 3, and
      // lesson 5 with 4 and 6. An answer of the other kind leaves the judged choice as it was: an
      // attack in lesson 5 would not change the taunt, so the result would depend on the round
      // before.
      const bool sameKind = (wrong <= 3) == (lesson <= 3);
      if (wrong == lesson || !sameKind) continue;
      master->ResetTimer();
      Answer(wrong);
      master->RoundResults();
      EXPECT_TRUE(master->sayBaka) << "answer " << wrong;
      EXPECT_FALSE(master->sayGood);
      // The open objective must not move, or the next wrong answer would be judged against another
      // lesson.
      EXPECT_EQ(master->FirstOpenObjective(), lesson);
      master->Instruction();
      const Command c = CommandOf(*master);
      EXPECT_EQ(c.high, kCommands[lesson - 1].high);
      EXPECT_EQ(c.mid, kCommands[lesson - 1].mid);
      EXPECT_EQ(c.low, kCommands[lesson - 1].low);
      EXPECT_FALSE(master->sayBaka) << "the instruction clears the scolding";
    }
    // Now the right answer, so that the next turn of the outer loop finds its own lesson open.
    master->ResetTimer();
    Answer(lesson);
    master->RoundResults();
    ASSERT_TRUE(Done(*master, lesson));
  }
}

TEST_F(MasterLessons, LessonsCompleteOnlyInTheirOrder) {
  // A player who already taunts low and attacks low (the answers of lessons 3
  // and 6) passes neither while lesson 1 is open.
  player->SelectLowAttack();
  player->TauntLow();
  master->ResetTimer();
  master->RoundResults();
  // The low attack is judged against lesson 1, which wants high.
  EXPECT_TRUE(master->sayBaka);
  for (int o = 1; o <= 6; ++o) EXPECT_FALSE(Done(*master, o));
  // Passing lesson 1 with a low taunt held does not pass lesson 6 either.
  player->SelectHighAttack();
  // SelectHighAttack changes the attack alone, so the low taunt that would pass lesson 6 is still
  // held in this round.
  master->ResetTimer();
  master->RoundResults();
  EXPECT_TRUE(Done(*master, 1));
  EXPECT_FALSE(Done(*master, 6));
  EXPECT_EQ(master->FirstOpenObjective(), 2);
}

TEST_F(MasterLessons, AttackLessonsPlayTheExchangeAndTauntLessonsDoNot) {
  struct Case {
    int lesson;
    Height playerAttack;
    Height dummyHit;
  };
  // The dummy is hit at the height it attacks in that lesson: high beats low, mid beats high and
  // low beats mid.
  const Case cases[] = {
      {1, Height::kHigh, Height::kLow}, {2, Height::kMid, Height::kHigh}, {3, Height::kLow, Height::kMid}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lesson);
    master->ResetTimer();
    Answer(k.lesson);
    master->RoundResults();
    for (Height h : {Height::kHigh, Height::kMid, Height::kLow}) {
      EXPECT_EQ(player->Flag(FlagKind::kAttack, h), h == k.playerAttack);
      EXPECT_EQ(dummy->Flag(FlagKind::kHit, h), h == k.dummyHit);
      EXPECT_FALSE(player->Flag(FlagKind::kHit, h));
    }
    // Without these resets the flags would pile up: the high attack of lesson 1 would still be set
    // when lesson 2 expects mid alone.
    player->ResetAttacks();
    dummy->ResetAttacks();
  }
  for (int lesson = 4; lesson <= 6; ++lesson) {
    master->ResetTimer();
    Answer(lesson);
    master->RoundResults();
    ASSERT_TRUE(Done(*master, lesson));
    for (Height h : {Height::kHigh, Height::kMid, Height::kLow}) {
      EXPECT_FALSE(player->Flag(FlagKind::kAttack, h));
      EXPECT_FALSE(dummy->Flag(FlagKind::kHit, h));
    }
  }
  EXPECT_EQ(master->PlayerTwoCurrentHealth, 3) << "lessons cost the dummy nothing";
}

TEST_F(MasterLessons, ARoundIsJudgedOnceAndNotBeforeTheFirstReset) {
  player->SelectHighAttack();
  // The master's first frame sets resultCode01Done, and RoundResults does nothing while it is set.
  // ResetTimer clears it, which is why even a right answer does not count here.
  master->RoundResults();
  EXPECT_FALSE(master->tutorialObjectiveOneCompleted) << "judged before the first ResetTimer";
  EXPECT_FALSE(master->sayGood || master->sayBaka);

  master->ResetTimer();
  player->SelectMidAttack();
  master->RoundResults();
  EXPECT_TRUE(master->sayBaka);
  // High is the right answer to lesson 1, but the round has already been judged with mid, so
  // correcting the choice now must change nothing.
  player->SelectHighAttack();
  master->RoundResults();  // the same round again
  EXPECT_FALSE(master->tutorialObjectiveOneCompleted);
  EXPECT_TRUE(master->resultCode01Done);
}

TEST_F(MasterSparring, ThreeHitsOnTheDummyCompleteTheTutorialAndCostThePlayerNothing) {
  PassLessons(6);
  player->TauntHigh();
  for (int hit = 1; hit <= 3; ++hit) {
    SCOPED_TRACE(hit);
    master->ResetTimer();
    // Set after ResetTimer with no frame before the judging, so it does not matter whether the
    // reset's random draw made the dummy susceptible. Low beats mid in each of the three rounds.
    dummy->TauntMidAttackMid();
    player->SelectLowAttack();
    master->RoundResults();
    EXPECT_EQ(master->PlayerTwoCurrentHealth, 3 - hit);
    EXPECT_EQ(master->PlayerOneCurrentHealth, 3);
    // The third hit takes the dummy from 1 to 0 and ends differently, so it is checked after the
    // loop.
    if (hit < 3) {
      EXPECT_TRUE(master->sayGood);
      EXPECT_FALSE(master->tutorialComplete);
      EXPECT_TRUE(player->lowAttack);
      EXPECT_TRUE(dummy->midHit);
      EXPECT_FALSE(settings.HasKey("tutorialCompleted"));
      // Cleared after hits 1 and 2, so that the ordinary attack and hit flags found unset after
      // the last blow were really not raised by it.
      player->ResetAttacks();
      dummy->ResetAttacks();
    }
  }
  EXPECT_TRUE(master->tutorialComplete);
  EXPECT_FALSE(master->sayGood || master->sayBaka);
  // The last blow raises the win flags on the player and the die flags on the dummy in place of
  // the ordinary attack and hit.
  EXPECT_TRUE(player->lowAttackWin && player->lowAttackWon);
  EXPECT_TRUE(dummy->midHitDie && dummy->midDead);
  EXPECT_FALSE(player->lowAttack || dummy->midHit);
  // Stored at once; the Dummy waits for the next visit.
  EXPECT_EQ(settings.GetInt("tutorialCompleted"), 1);
  EXPECT_TRUE(gm->tutorialCompleted);
  EXPECT_FALSE(gm->dummyUnlocked);
  EXPECT_FALSE(settings.HasKey("dummyUnlocked"));
}

TEST_F(MasterSparring, DrawsAndBlowsThePlayerWouldTakeAreOnlyScolded) {
  PassLessons(6);
  struct Case {
    Height player, dummy;
  };
  // Every cell of the rule where the dummy is not hit.
  const Case cases[] = {{Height::kHigh, Height::kHigh}, {Height::kMid, Height::kMid}, {Height::kLow, Height::kLow},
                        {Height::kHigh, Height::kMid},  {Height::kMid, Height::kLow}, {Height::kLow, Height::kHigh}};
  for (const auto& k : cases) {
    // Gives each pair its own number from 0 to 8; low against high is 2 * 3 + 0 = 6.
    SCOPED_TRACE(static_cast<int>(k.player) * 3 + static_cast<int>(k.dummy));
    master->ResetTimer();
    player->SelectAttack(k.player);
    dummy->SelectAttack(k.dummy);
    master->RoundResults();
    EXPECT_TRUE(master->sayBaka);
    EXPECT_FALSE(master->sayGood);
    EXPECT_EQ(master->PlayerOneCurrentHealth, 3);
    EXPECT_EQ(master->PlayerTwoCurrentHealth, 3);
    for (Height h : {Height::kHigh, Height::kMid, Height::kLow}) {
      // A scolded round plays no exchange at all, not even a draw, so neither fighter may hold any
      // of these flags. No ResetAttacks is needed between the cases.
      for (FlagKind kind : {FlagKind::kAttack, FlagKind::kDraw, FlagKind::kHit, FlagKind::kHitDie}) {
        EXPECT_FALSE(player->Flag(kind, h));
        EXPECT_FALSE(dummy->Flag(kind, h));
      }
    }
  }
  EXPECT_FALSE(settings.HasKey("tutorialCompleted"));
}

TEST_F(MasterSparring, WithNoAttackChosenNothingIsJudged) {
  PassLessons(6);
  master->ResetTimer();
  // Clears the praise left by lesson 6, so that praise or scolding found below could only come
  // from RoundResults.
  master->Instruction();
  player->ResetAttacksSelected();
  master->RoundResults();
  EXPECT_FALSE(master->sayGood || master->sayBaka);
  EXPECT_EQ(master->PlayerTwoCurrentHealth, 3);
}

TEST_F(MasterSparring, EveryResetRedrawsTheDummysSusceptibilityOnlyAfterTheLessons) {
  dummy->susceptible = false;
  for (int i = 0; i < 20; ++i) master->ResetTimer();
  EXPECT_FALSE(dummy->susceptible) << "no redraw during the lessons";
  PassLessons(6);
  int susceptible = 0;
  for (int i = 0; i < 200; ++i) {
    master->ResetTimer();
    susceptible += dummy->susceptible ? 1 : 0;
  }
  // An even draw gives about 100 of 200 with a standard deviation near 7, so both bounds lie more
  // than five deviations away and chance will hardly ever fail the test.
  EXPECT_GT(susceptible, 60);
  EXPECT_LT(susceptible, 140);
}

TEST_F(MasterClock, StagesFollowTheCountdownWithoutLeadInAndEndAtZero) {
  master->ResetTimer();
  struct Case {
    float countdown;
    bool t05, t04, t03, t02, t01, go;
  };
  // The values include the edges: 4.95 falls in a gap after the 05 window where no stage shows,
  // 0.01 is still go, and -0.01 already shows nothing.
  const Case cases[] = {
      {6.0f, false, false, false, false, false, false},  {5.5f, true, false, false, false, false, false},
      {4.95f, false, false, false, false, false, false}, {4.5f, false, true, false, false, false, false},
      {3.5f, false, false, true, false, false, false},   {2.5f, false, false, false, true, false, false},
      {1.5f, false, false, false, false, true, false},   {0.5f, false, false, false, false, false, true},
      {0.01f, false, false, false, false, false, true},  {-0.01f, false, false, false, false, false, false},
      {-4.0f, false, false, false, false, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.countdown);
    // Setting the countdown directly avoids playing through the seconds between the cases, but a
    // frame is still needed because the stage flags are worked out there. For 5.5 it is set to
    // about 5.517 and the frame takes off 1/60.
    master->countdown = k.countdown + 1.0f / 60;  // one frame of 1/60 s brings it there
    Frames(1);
    EXPECT_FLOAT_EQ(master->countdown, k.countdown);
    EXPECT_FALSE(master->timer00);
    EXPECT_EQ(master->timer05, k.t05);
    EXPECT_EQ(master->timer04, k.t04);
    EXPECT_EQ(master->timer03, k.t03);
    EXPECT_EQ(master->timer02, k.t02);
    EXPECT_EQ(master->timer01, k.t01);
    EXPECT_EQ(master->timerGo, k.go);
  }
}

TEST_F(MasterClock, TheCommandIsWithdrawnWhenTheClockShowsFive) {
  master->ResetTimer();
  // Must follow ResetTimer, which would withdraw the command again.
  master->Instruction();
  ASSERT_TRUE(master->commandHigh);
  Run(0.05f);
  EXPECT_TRUE(master->commandHigh) << "still shown before the first window";
  Run(0.2f);
  EXPECT_TRUE(master->timer05);
  EXPECT_FALSE(master->commandHigh);
}

TEST_F(MasterClock, PauseFreezesTheCountdownButNotTheControls) {
  master->ResetTimer();
  Run(1.0f);
  const float before = master->countdown;
  E().SetTimeScale(0);
  // Both bars are set to the opposite of what lesson 1 shows, so the checks below pass only if the
  // master puts them back while time stands still.
  tauntBar->SetActive(true);
  attackBar->SetActive(false);
  Run(2.0f);
  EXPECT_FLOAT_EQ(master->countdown, before);
  EXPECT_TRUE(attackBar->activeSelf()) << "the control rule runs behind the pause screen";
  EXPECT_FALSE(tauntBar->activeSelf());
  E().SetTimeScale(1);
}

TEST_F(MasterClock, TheBarsFollowTheLessons) {
  struct Case {
    int passed;
    bool attackBarShown, tauntBarShown;
  };
  const Case cases[] = {{0, true, false}, {1, true, false}, {2, true, false}, {3, false, true},
                        {4, false, true}, {5, false, true}, {6, true, true}};
  int passed = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.passed);
    // passed carries over from case to case, so each case plays only the lessons still lacking:
    // none for the first, then one each.
    for (; passed < k.passed; ++passed) {
      master->ResetTimer();
      Answer(passed + 1);
      master->RoundResults();
    }
    // The bars follow the objectives on a frame, not in RoundResults itself.
    Frames(1);
    EXPECT_EQ(attackBar->activeSelf(), k.attackBarShown);
    EXPECT_EQ(tauntBar->activeSelf(), k.tauntBarShown);
  }
}

TEST_F(MasterFirstFrame, OpensWithTheLongCountdownTheFirstCommandAndFullHealth) {
  // The fixture has already run one frame, which took 1/60 s off the opening value.
  EXPECT_NEAR(master->countdown, tutorial::TutorialMaster::kOpeningCountdown - 1.0f / 60, 1e-4);
  EXPECT_TRUE(master->commandHigh);
  EXPECT_TRUE(master->resultCode01Done);
  EXPECT_EQ(master->PlayerOneCurrentHealth, 3);
  EXPECT_EQ(master->PlayerTwoCurrentHealth, 3);
  EXPECT_EQ(PlaysIn(66, 68), 1) << "the dojo ambience";
  // Without an instruction the first window comes only after 44.1 s.
  Run(44.0f);
  EXPECT_FALSE(master->timer05);
  // With the fixture's frame, about 44.02 s have passed so far; 0.2 s more makes 44.22 s, past the
  // opening of the window.
  Run(0.2f);
  EXPECT_TRUE(master->timer05);
}

TEST_F(MasterFirstFrame, TheDummyIsUnlockedOnTheVisitAfterTheTutorial) {
  struct Case {
    bool completed, unlocked;
    bool wantKey;
  };
  // In this order, so that only the last case may write the key.
  const Case cases[] = {{false, false, false}, {true, true, false}, {true, false, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.completed * 2 + k.unlocked);
    gm->tutorialCompleted = k.completed;
    gm->dummyUnlocked = k.unlocked;
    // The unlocking happens on a master's first frame, which the fixture's own master has behind
    // it, so each case needs a new one.
    auto& second = E().CreateObject("secondMaster").AddComponent<tutorial::TutorialMaster>();
    Frames(1);
    EXPECT_EQ(gm->dummyUnlocked, k.completed);
    // The key is written only when the flag changes from false to true. In the second case the
    // dummy is already unlocked, so the flag stays true and nothing is stored.
    EXPECT_EQ(settings.HasKey("dummyUnlocked"), k.wantKey);
    if (k.wantKey) {
      EXPECT_EQ(settings.GetInt("dummyUnlocked"), 1);
    }
    E().Destroy(second.gameObject());
  }
}

TEST_F(MasterLeaving, LoadMainMenuHidesTheCanvasSwipesAndLeaves) {
  master->mainMenuScene = "DuelCore";
  // Started here so that its stopping can be seen, whichever ambience the first frame played.
  audio->dojoAmbience02->Play();
  master->LoadMainMenu();
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_TRUE(swipe->activeSelf());
  EXPECT_FALSE(audio->dojoAmbience02->isPlaying());
  // LoadMainMenu sets this in memory even though no lesson was passed here; storing the key
  // belongs to the last sparring hit.
  EXPECT_TRUE(gm->tutorialCompleted);
  EXPECT_FALSE(settings.HasKey("tutorialCompleted")) << "the closing stores nothing itself";
  EXPECT_EQ(PlaysIn(19, 21), 1) << "the swoosh";
  // The swipe gets its time first: the scene changes between 0.4 s and 0.6 s after the call.
  Run(0.4f);
  EXPECT_EQ(E().CurrentSceneName(), "");
  Run(0.2f);
  EXPECT_EQ(E().CurrentSceneName(), "DuelCore");
}

TEST_F(MasterLeaving, TheVoiceCuesPlayTheirEntries) {
  master->GoodSound();
  master->BakaSound();
  master->InstructionSound();
  // Counting over a range accepts either of its two entries, as long as exactly one was played.
  EXPECT_EQ(PlaysIn(42, 43), 1);
  EXPECT_EQ(PlaysIn(40, 41), 1);
  EXPECT_EQ(Plays(59), 1);
}

}  // namespace
