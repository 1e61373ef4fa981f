/*
 * Checks the round clock in three ways: the stage windows as a plain function of the two
 * countdowns, the clock run frame by frame, and a round settled by calling RoundResults directly.
 * A lead-in runs down first, then the main countdown raises one stage flag at a time, settles the
 * round at zero and waits for ResetTimer. Settling reads the attacks selected on the two fighters
 * and writes outcome flags on them, hit points on the clock and the loser's health in the
 * settings. A new clock reads its starting health back from those settings. Tests drop the
 * fighters' own selections before making theirs.
 */
#include "duel/timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/game_manager.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "platform/anim/animator.h"
#include "support/game_test.h"

namespace {

using duel::FlagKind;
using duel::Height;

// Here c is the main countdown and p the lead-in. Each numbered window includes its lower end and
// excludes its upper one: 5.0 gives timer05, 4.95 and 4.9 give nothing, 4.0 gives timer04.
TEST(StageWindows, FlagsFollowTheCountdownWithGaps) {
  struct Case {
    float c, p;
    duel::StageFlags want;
  };
  // The flags in each row run from timer05 down to timer01, then timerGo. Unlike the numbered
  // windows, timerGo includes its upper end, 0.9, and has no lower end, so -3.0 still holds it. At
  // 0.5 it stays off while p is 0 or above.
  const Case cases[] = {
      {5.9f, -0.1f, {false, false, false, false, false, false}},  // not yet below 5.9
      {5.5f, -0.1f, {true, false, false, false, false, false}},
      {5.0f, -0.1f, {true, false, false, false, false, false}},    // lower end included
      {4.95f, -0.1f, {false, false, false, false, false, false}},  // gap
      {4.9f, -0.1f, {false, false, false, false, false, false}},
      {4.0f, -0.1f, {false, true, false, false, false, false}},
      {3.2f, -0.1f, {false, false, true, false, false, false}},
      {3.9f, -0.1f, {false, false, false, false, false, false}},  // upper ends excluded
      {3.89f, -0.1f, {false, false, true, false, false, false}},
      {2.9f, -0.1f, {false, false, false, false, false, false}},
      {2.89f, -0.1f, {false, false, false, true, false, false}},
      {2.0f, -0.1f, {false, false, false, true, false, false}},
      {1.9f, -0.1f, {false, false, false, false, false, false}},
      {1.89f, -0.1f, {false, false, false, false, true, false}},
      {1.5f, -0.1f, {false, false, false, false, true, false}},
      {1.0f, -0.1f, {false, false, false, false, true, false}},
      {0.95f, -0.1f, {false, false, false, false, false, false}},  // gap before the strike signal
      {0.9f, -0.1f, {false, false, false, false, false, true}},
      {-3.0f, -0.1f, {false, false, false, false, false, true}},  // stays until the reset
      {0.5f, 0.0f, {false, false, false, false, false, false}},   // not during the lead-in
      {0.5f, 1.0f, {false, false, false, false, false, false}},
  };
  for (const auto& k : cases) {
    auto f = duel::StageFor(k.c, k.p);
    EXPECT_EQ(f.timer05, k.want.timer05) << k.c;
    EXPECT_EQ(f.timer04, k.want.timer04) << k.c;
    EXPECT_EQ(f.timer03, k.want.timer03) << k.c;
    EXPECT_EQ(f.timer02, k.want.timer02) << k.c;
    EXPECT_EQ(f.timer01, k.want.timer01) << k.c;
    EXPECT_EQ(f.timerGo, k.want.timerGo) << k.c;
  }
}

// A bare arena: the game-state record, the clock with a display and the two
// fighters with no clips, so only the test moves the flags.
class ClockTest : public testing_support::GameTest {
 protected:
  // Clock and fighters are linked in both directions: the clock reads selections and writes
  // outcomes through P1 and P2, and a fighter's ResetTimer reaches the clock through its timer.
  void Build() {
    gm = &E().CreateObject("GameManager").AddComponent<core::GameManager>();
    auto& clock = E().CreateObject("Timer");
    auto display = std::make_shared<platform::AnimController>("Clock");
    display->State("Show", 1.0f, true);
    anim = &clock.AddComponent<platform::Animator>(display);
    timer = &clock.AddComponent<duel::Timer>();
    timer->anim = anim;
    p1 = &E().CreateObject("PlayerOne").AddComponent<duel::PlayerOneController>();
    p2 = &E().CreateObject("PlayerTwo").AddComponent<duel::PlayerTwoController>();
    p1->timer = timer;
    p2->timer = timer;
    timer->P1 = p1;
    timer->P2 = p2;
  }
  // Only the selections the test makes count.
  void ClearSelections() {
    // Call this after running frames and just before selecting, because the opponent also makes a
    // choice of its own during the countdown, which would otherwise mix with the test's.
    p1->ResetAttacksSelected();
    p2->ResetAttacksSelected();
  }
  // Removes what Build placed, so a table of cases can build afresh.
  void Unbuild() {
    // The frame after the Destroy calls comes before any new Build, so a table of cases does not
    // set up its next arena in the same frame that gave up the old one.
    E().Destroy(gm->gameObject());
    E().Destroy(timer->gameObject());
    E().Destroy(p1->gameObject());
    E().Destroy(p2->gameObject());
    Frames(1);
  }

  // These only point at components of engine objects. They are null until Build, and after Unbuild
  // they must not be used until Build sets them again.
  core::GameManager* gm = nullptr;
  platform::Animator* anim = nullptr;
  duel::Timer* timer = nullptr;
  duel::PlayerOneController* p1 = nullptr;
  duel::PlayerTwoController* p2 = nullptr;
};

// Frames of 1/64 s: the lead-in ends exactly on a frame.
constexpr float kDt = 1.0f / 64.0f;

// No fighters are placed here, so the run also shows that the clock counts down and marks its
// round resolved without any.
TEST_F(ClockTest, TheLeadInHoldsTheCountdownThenItRunsThroughItsWindows) {
  gm = &E().CreateObject("GameManager").AddComponent<core::GameManager>();
  auto& clock = E().CreateObject("Timer");
  auto display = std::make_shared<platform::AnimController>("Clock");
  display->State("Show", 1.0f, true);
  anim = &clock.AddComponent<platform::Animator>(display);
  timer = &clock.AddComponent<duel::Timer>();
  timer->anim = anim;
  timer->countdown = 1;  // the first frame sets both countdowns
  timer->countdownToCountdown = 1;

  Frames(1, kDt);
  EXPECT_FLOAT_EQ(timer->countdownToCountdown, 3.0f - kDt);
  EXPECT_FLOAT_EQ(timer->countdown, 5.9f);
  EXPECT_TRUE(timer->timer00);
  // The lead-in lasts 3.0 * 64 = 192 frames. One has run, and these 190 leave exactly 1/64 s, so
  // the next frame ends it. As 1/64 is a power of two, the subtraction is exact and the check for
  // 0.0f below can use plain equality.
  Frames(190, kDt);
  EXPECT_FLOAT_EQ(timer->countdown, 5.9f) << "no main countdown during the lead-in";
  EXPECT_TRUE(timer->timer00);
  EXPECT_TRUE(anim->GetBool("timer00"));
  Frames(1, kDt);
  EXPECT_EQ(timer->countdownToCountdown, 0.0f);
  EXPECT_FALSE(timer->timer00);
  EXPECT_FLOAT_EQ(timer->countdown, 5.9f - kDt) << "the frame the lead-in ends also starts the countdown";

  // The frames of each window and gap, in order, from this first frame on.
  const char* names[6] = {"timer05", "timer04", "timer03", "timer02", "timer01", "timerGo"};
  // Successive frames with the same flag are folded into one entry, so both the order of the
  // windows and the length of each can be checked afterwards.
  std::vector<std::pair<int, int>> runs;  // (window index or -1 for a gap, frames)
  bool resolvedAtZero = false;
  while (timer->countdown > -1.0f) {
    const bool flags[6] = {timer->timer05, timer->timer04, timer->timer03,
                           timer->timer02, timer->timer01, timer->timerGo};
    int which = -1, count = 0;
    for (int i = 0; i < 6; ++i) {
      if (flags[i]) which = i;
      count += flags[i];
      ASSERT_EQ(anim->GetBool(names[i]), flags[i]) << names[i] << " is pushed to the display";
    }
    ASSERT_LE(count, 1) << "one window at a time";
    ASSERT_FALSE(timer->timer00);
    // A change of index opens a new entry, and a gap counts as an index of its own. Two windows
    // that touched would therefore lose the entry between them and fail the count of 11.
    if (runs.empty() || runs.back().first != which) runs.push_back({which, 0});
    ++runs.back().second;
    // The countdown steps over zero instead of landing on it: after 377 frames 5.9 has come down
    // to about 0.009, after 378 to about -0.006. Hence the test for zero or below, taken once on
    // the first such frame.
    if (timer->countdown <= 0 && !resolvedAtZero) {
      resolvedAtZero = true;
      EXPECT_TRUE(timer->resultCode01Done) << "resolved on the frame it reaches zero";
    }
    Frames(1, kDt);
  }
  // Five numbered windows, each followed by a gap, and then timerGo make 11 entries, with windows
  // at even places and gaps at odd ones. A window of 0.9 s is 57.6 frames, so 57 or 58 pass; a gap
  // of 0.1 s is 6.4 frames, so 6 or 7 pass.
  ASSERT_EQ(runs.size(), 11u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(runs[static_cast<std::size_t>(2 * i)].first, i);
    EXPECT_NEAR(runs[static_cast<std::size_t>(2 * i)].second, 0.9 * 64, 1) << names[i] << " lasts 0.9 s";
    EXPECT_EQ(runs[static_cast<std::size_t>(2 * i + 1)].first, -1);
    EXPECT_NEAR(runs[static_cast<std::size_t>(2 * i + 1)].second, 0.1 * 64, 1) << "a gap of 0.1 s after " << names[i];
  }
  EXPECT_EQ(runs[10].first, 5);
  // The loop stops once the countdown reaches -1, so timerGo is seen from 0.9 down to there, 1.9 s
  // or about 122 frames.
  EXPECT_NEAR(runs[10].second, 1.9 * 64, 1) << "timerGo from 0.9 s on, past zero, until the reset";
  EXPECT_LT(timer->countdown, 0.0f) << "the countdown is not clamped";

  timer->ResetTimer();
  EXPECT_FALSE(timer->resultCode01Done);
  EXPECT_FLOAT_EQ(timer->countdown, 5.9f);
  EXPECT_FLOAT_EQ(timer->countdownToCountdown, 3.0f);
  // The stage flags are looked at only after another frame, in which the clock works them out from
  // the restored countdowns.
  Frames(1, kDt);
  EXPECT_TRUE(timer->timer00);
  EXPECT_FALSE(timer->timerGo);
}

TEST_F(ClockTest, PauseFreezesBothCountdowns) {
  Build();
  // Four seconds is past the 3 s lead-in and about one second into the main countdown, so a
  // countdown is really moving when time stops. Ten more seconds would carry it well past zero if
  // it still ran.
  Run(4.0f);
  const float c = timer->countdown, p = timer->countdownToCountdown;
  E().SetTimeScale(0);
  Run(10.0f);
  EXPECT_EQ(timer->countdown, c);
  EXPECT_EQ(timer->countdownToCountdown, p);
  EXPECT_FALSE(timer->resultCode01Done);
  E().SetTimeScale(1);
}

TEST_F(ClockTest, TheClockFindsItsFightersWhenNotGiven) {
  Build();
  timer->P1.reset();
  timer->P2.reset();
  Frames(1);
  EXPECT_EQ(timer->P1.get(), p1);
  EXPECT_EQ(timer->P2.get(), p2);
}

// ---- the nine cells

// `health`: both fighters' hit points before the round. Only a blow at the
// last one kills; a draw never does.
struct Cell {
  // mine is the attack of player one, theirs that of player two.
  Height mine, theirs;
  int health;
};

std::string HeightName(Height h) { return h == Height::kHigh ? "high" : h == Height::kMid ? "mid" : "low"; }

// Every outcome flag (not taunt or selection) that is set, by name.
std::set<std::string> Outcome(const duel::FighterFlags& f) {
  // Returning names as a set lets a test compare all 21 flags, seven kinds at three heights, in
  // one check: an extra flag fails it just as a missing one does. A name is height plus kind, such
  // as "highHitDie".
  const std::pair<FlagKind, const char*> kinds[] = {
      {FlagKind::kAttack, "Attack"},       {FlagKind::kDraw, "Draw"}, {FlagKind::kHit, "Hit"},
      {FlagKind::kHitDie, "HitDie"},       {FlagKind::kDead, "Dead"}, {FlagKind::kAttackWin, "AttackWin"},
      {FlagKind::kAttackWon, "AttackWon"},
  };
  std::set<std::string> out;
  for (const auto& [kind, name] : kinds) {
    for (Height h : {Height::kHigh, Height::kMid, Height::kLow}) {
      if (f.Flag(kind, h)) out.insert(HeightName(h) + name);
    }
  }
  return out;
}

class NineCells : public ClockTest, public ::testing::WithParamInterface<Cell> {};

TEST_P(NineCells, TheCombatRuleSetsTheTableFlagsAndTakesOneHitPoint) {
  const Cell cell = GetParam();
  Build();
  ClearSelections();
  p1->SelectAttack(cell.mine);
  p2->SelectAttack(cell.theirs);
  const std::string m = HeightName(cell.mine), t = HeightName(cell.theirs);
  const int start = cell.health;
  // Set after Build because a new clock fills in its own starting health.
  timer->PlayerOneCurrentHealth = timer->PlayerTwoCurrentHealth = start;

  if (cell.mine == cell.theirs) {
    timer->RoundResults();
    EXPECT_EQ(Outcome(*p1), std::set<std::string>{m + "Draw"});
    EXPECT_EQ(Outcome(*p2), std::set<std::string>{t + "Draw"});
    EXPECT_EQ(timer->PlayerOneCurrentHealth, start);
    EXPECT_EQ(timer->PlayerTwoCurrentHealth, start);
    EXPECT_FALSE(settings.HasKey("resumeP1Health") || settings.HasKey("resumeP2Health")) << "a draw stores nothing";
    EXPECT_FALSE(p2->lastRoundDraw) << "no draw memory below SHIKATSU";
    EXPECT_TRUE(timer->resultCode01Done);
    return;
  }
  // Mid beats high, high beats low, low beats mid.
  const bool playerWins = (cell.mine == Height::kMid && cell.theirs == Height::kHigh) ||
                          (cell.mine == Height::kHigh && cell.theirs == Height::kLow) ||
                          (cell.mine == Height::kLow && cell.theirs == Height::kMid);
  timer->RoundResults();

  // With mid against high at 3 points, player one gets midAttack, player two highHit, and
  // resumeP2Health becomes 2. At 1 point the same pair gives midAttackWin and midAttackWon against
  // highHitDie and highDead, with 0 stored. The fatal flags replace the ordinary ones and do not
  // join them.
  const std::string winnerAt = playerWins ? m : t, loserAt = playerWins ? t : m;
  const bool fatal = start == 1;
  const std::set<std::string> winner = fatal ? std::set<std::string>{winnerAt + "AttackWin", winnerAt + "AttackWon"}
                                             : std::set<std::string>{winnerAt + "Attack"};
  const std::set<std::string> loser =
      fatal ? std::set<std::string>{loserAt + "HitDie", loserAt + "Dead"} : std::set<std::string>{loserAt + "Hit"};
  EXPECT_EQ(Outcome(*p1), playerWins ? winner : loser);
  EXPECT_EQ(Outcome(*p2), playerWins ? loser : winner);
  const int left = start - 1;
  EXPECT_EQ(timer->PlayerOneCurrentHealth, playerWins ? start : left);
  EXPECT_EQ(timer->PlayerTwoCurrentHealth, playerWins ? left : start);
  const char* loserKey = playerWins ? "resumeP2Health" : "resumeP1Health";
  const char* winnerKey = playerWins ? "resumeP1Health" : "resumeP2Health";
  ASSERT_TRUE(settings.HasKey(loserKey)) << "stored at once";
  EXPECT_EQ(settings.GetInt(loserKey), left);
  // The winner's key must not exist at all, which also shows that creating the clock in Build
  // writes no health.
  EXPECT_FALSE(settings.HasKey(winnerKey));
  EXPECT_TRUE(timer->resultCode01Done);
}

// Three attacks against three at three healths give 27 cases. Health 1 is the one that takes the
// fatal branch.
std::vector<Cell> AllCells() {
  std::vector<Cell> cells;
  for (Height m : {Height::kHigh, Height::kMid, Height::kLow}) {
    for (Height t : {Height::kHigh, Height::kMid, Height::kLow}) {
      for (int health : {3, 2, 1}) cells.push_back({m, t, health});
    }
  }
  return cells;
}

// Test names must be unique and free of punctuation, so each is joined from the cell's own values,
// for example "midVshighAt1".
INSTANTIATE_TEST_SUITE_P(AllCells, NineCells, ::testing::ValuesIn(AllCells()), [](const auto& info) {
  const Cell& c = info.param;
  return HeightName(c.mine) + "Vs" + HeightName(c.theirs) + "At" + std::to_string(c.health);
});

TEST_F(ClockTest, TheClockResolvesARoundOnceWhenItsCountdownRunsOut) {
  Build();
  // This leaves 0.9 s of the 5.9 s countdown, so the next run of one second crosses zero by a
  // tenth.
  Run(3.0f + 5.0f);
  ClearSelections();
  p1->SelectLowAttack();
  p2->SelectHighAttack();
  EXPECT_FALSE(timer->resultCode01Done);
  Run(1.0f);
  EXPECT_TRUE(timer->resultCode01Done);
  EXPECT_EQ(timer->PlayerOneCurrentHealth, 2);
  EXPECT_TRUE(p1->lowHit && p2->highAttack);
  // Clearing the outcome flags and selecting the same losing attack again makes a second
  // settlement visible: it would set lowHit and take health from 2 to 1.
  p1->ResetBools();
  p2->ResetBools();
  p1->SelectLowAttack();
  p2->SelectHighAttack();
  Run(2.0f);
  EXPECT_EQ(timer->PlayerOneCurrentHealth, 2) << "once a round";
  EXPECT_FALSE(p1->lowHit);
}

TEST_F(ClockTest, WithNoAttackSelectedNoCellApplies) {
  // The rows are only the opponent choosing, only the player choosing, and neither. The round
  // still counts as resolved, but nobody is marked or loses a point.
  const std::pair<bool, bool> who[] = {{false, true}, {true, false}, {false, false}};
  for (auto [playerChose, opponentChose] : who) {
    Build();
    ClearSelections();
    if (playerChose) p1->SelectHighAttack();
    if (opponentChose) p2->SelectLowAttack();
    timer->RoundResults();
    EXPECT_TRUE(timer->resultCode01Done);
    EXPECT_TRUE(Outcome(*p1).empty());
    EXPECT_TRUE(Outcome(*p2).empty());
    EXPECT_EQ(timer->PlayerOneCurrentHealth, 3);
    EXPECT_EQ(timer->PlayerTwoCurrentHealth, 3);
    Unbuild();
  }
}

TEST_F(ClockTest, AResolvedRoundWaitsForTheReset) {
  Build();
  // Nine seconds is just past the 3.0 + 5.9 s at which the round is settled.
  Run(3.0f + 6.0f);
  ASSERT_TRUE(timer->resultCode01Done);
  const int before = timer->PlayerTwoCurrentHealth;  // whatever the first round's choices gave
  ClearSelections();
  p1->SelectMidAttack();
  p2->SelectHighAttack();
  Run(3.0f);
  EXPECT_EQ(timer->PlayerTwoCurrentHealth, before) << "a choice after the resolution waits for the next round";
  EXPECT_TRUE(timer->timerGo);
  // The reset is asked of the fighter, which passes it on to the clock; until then the clock stays
  // in timerGo and ignores new choices.
  p1->ResetTimer();
  EXPECT_FALSE(timer->resultCode01Done);
  // The countdown now stands near 4.4. Selecting any earlier than 5 would let the opponent's own
  // choice come after the test's.
  Run(3.0f + 1.5f);  // past the opponent's own choice at 5
  p1->SelectMidAttack();
  p2->SelectHighAttack();
  // The 4.4 s left run out within this span, and mid beats high, so player two loses exactly one
  // point.
  Run(4.5f);
  EXPECT_EQ(timer->PlayerTwoCurrentHealth, before - 1);
}

// Every difficulty code from 0 to 4 is tried with a draw at each height. Only code 4 may set
// lastRoundDraw, together with the one flag for the height that was drawn.
TEST_F(ClockTest, DrawMemoryIsKeptAtShikatsuOnlyAndEveryHitClearsIt) {
  for (int code = 0; code <= 4; ++code) {
    for (Height h : {Height::kHigh, Height::kMid, Height::kLow}) {
      Build();
      core::SetDifficultyFromCode(*gm, code);
      ClearSelections();
      p1->SelectAttack(h);
      p2->SelectAttack(h);
      timer->RoundResults();
      const bool chaos = code == 4;
      EXPECT_EQ(p2->lastRoundDraw, chaos) << code;
      EXPECT_EQ(p2->lastRoundHighDraw, chaos && h == Height::kHigh) << code;
      EXPECT_EQ(p2->lastRoundMidDraw, chaos && h == Height::kMid) << code;
      EXPECT_EQ(p2->lastRoundLowDraw, chaos && h == Height::kLow) << code;
      EXPECT_FALSE(p1->Flag(FlagKind::kAttack, h));

      if (chaos) {
        // The next exchange is a hit (not fatal for either at 3 points): the memory goes.
        timer->PlayerOneCurrentHealth = timer->PlayerTwoCurrentHealth = 3;
        // The clock and both fighters go back to a round's start, so the second exchange is judged
        // on the new selections and not on the drawn ones.
        timer->ResetTimer();
        p1->ResetAttacks();
        p2->ResetAttacks();
        p1->SelectMidAttack();
        p2->SelectHighAttack();
        timer->RoundResults();
        EXPECT_FALSE(p2->lastRoundDraw || p2->lastRoundHighDraw || p2->lastRoundMidDraw || p2->lastRoundLowDraw);
      }
      Unbuild();
    }
  }
}

TEST_F(ClockTest, AFatalHitAtShikatsuAlsoClearsTheDrawMemory) {
  Build();
  core::SetDifficultyFromCode(*gm, 4);
  // The memory is set by hand in place of playing a draw first. High then beats low with player
  // two on the last point, which takes the fatal branch that the test above leaves out.
  p2->lastRoundDraw = p2->lastRoundLowDraw = true;
  ClearSelections();
  p1->SelectHighAttack();
  p2->SelectLowAttack();
  timer->PlayerTwoCurrentHealth = 1;
  timer->RoundResults();
  EXPECT_TRUE(p2->lowDead);
  EXPECT_FALSE(p2->lastRoundDraw || p2->lastRoundLowDraw);
}

// ---- health across arena starts

TEST_F(ClockTest, StartingHealthComesFromTheResumeKeys) {
  struct Case {
    int storedP1, storedP2;  // -99: no key
    bool chaos;
    int wantP1, wantP2;
  };
  // A stored value above zero is used as it is; zero or less falls back to full health, which is
  // 3, or 1 with chaos set. Each side is decided alone: 0 and 2 under chaos give 1 and 2.
  const Case cases[] = {
      {-99, -99, false, 3, 3}, {2, 1, false, 2, 1}, {0, 0, false, 3, 3},  // 0: a fatal hit last time
      {-99, -99, true, 1, 1},  {0, 2, true, 1, 2},  {-1, 3, false, 3, 3},
  };
  for (const auto& c : cases) {
    // Settings outlast a row, so all three keys are written again each time. Starting resumeMatch
    // at 0 proves that the 1 found below came from this row's clock.
    settings.SetInt("resumeMatch", 0);
    settings.SetInt("resumeP1Health", c.storedP1 == -99 ? 0 : c.storedP1);
    settings.SetInt("resumeP2Health", c.storedP2 == -99 ? 0 : c.storedP2);
    auto& record = E().CreateObject("GameManager").AddComponent<core::GameManager>();
    // This must come before the Timer is added, because the clock settles its starting health as
    // it is created; the checks below run without a single frame.
    record.chaos = c.chaos;
    auto& t = E().CreateObject("Timer").AddComponent<duel::Timer>();
    EXPECT_EQ(t.PlayerOneCurrentHealth, c.wantP1) << c.storedP1 << " chaos " << c.chaos;
    EXPECT_EQ(t.PlayerTwoCurrentHealth, c.wantP2) << c.storedP2 << " chaos " << c.chaos;
    EXPECT_EQ(settings.GetInt("resumeMatch"), 1) << "an arena start makes the run resumable";
    E().Destroy(record.gameObject());
    E().Destroy(t.gameObject());
    Frames(1);
  }
}

TEST_F(ClockTest, AFatalHitStoresZeroSoTheNextArenaStartsAtFullHealth) {
  Build();
  timer->PlayerTwoCurrentHealth = 1;
  ClearSelections();
  p1->SelectMidAttack();
  p2->SelectHighAttack();
  timer->RoundResults();
  EXPECT_EQ(settings.GetInt("resumeP2Health"), 0);
  // A second clock beside the first stands for the next arena start. It finds the stored 0, treats
  // it as no health to resume and begins at 3.
  auto& next = E().CreateObject("NextTimer").AddComponent<duel::Timer>();
  EXPECT_EQ(next.PlayerTwoCurrentHealth, 3);
}

}  // namespace
