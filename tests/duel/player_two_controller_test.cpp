/*
 * Checks how the opponent picks its taunt and attack from three traits (liar, tricky, susceptible)
 * and the stage of the countdown. A round starts with ResetTimer and one frame of lead-in, where
 * the traits are drawn; a test can fix them by hand only after LeaveLeadIn. AtStage then moves the
 * clock on. Normally the opponent chooses at five and, if tricky, again at three, while a
 * susceptible one follows the player's taunt instead. Random outcomes are judged as shares over
 * many frames or rounds, within a tolerance.
 */
#include "duel/player_two_controller.h"

#include <gtest/gtest.h>

#include "duel/opponent_traits.h"
#include "duel_fixture.h"
#include "platform/anim/animator.h"

namespace {

using duel::Height;
using duel::TraitRule;
using duel_testing::DuelTest;
using R = TraitRule;

// The order high, mid, low gives the indices used for the tell names and the counters below.
constexpr Height kHeights[3] = {Height::kHigh, Height::kMid, Height::kLow};

// The initial rules set a trait and the round rules redraw it. kKeep occurs only among the round
// rules, where the trait holds on to its initial value.
struct TraitRow {
  duel::Difficulty d;
  bool boss;
  duel::TraitRules initial;
  duel::TraitRules round;
};

TEST(OpponentTraitTables, FollowTheDifficultyAndTheBossMatch) {
  using D = duel::Difficulty;
  // A boss match makes tricky certain at the first three difficulties and rules out susceptible at
  // the first two. It leaves liar as it is, and at kShikatsu it changes nothing.
  const TraitRow rows[] = {
      {D::kFirstDan, false, {R::kFalse, R::kFalse, R::kOneInTwo}, {R::kKeep, R::kKeep, R::kOneInTwo}},
      {D::kFirstDan, true, {R::kFalse, R::kTrue, R::kFalse}, {R::kKeep, R::kKeep, R::kFalse}},
      {D::kFifthDan, false, {R::kTrue, R::kFalse, R::kOneInTwo}, {R::kKeep, R::kKeep, R::kOneInTwo}},
      {D::kFifthDan, true, {R::kTrue, R::kTrue, R::kFalse}, {R::kKeep, R::kKeep, R::kFalse}},
      {D::kTenthDan, false, {R::kOneInTwo, R::kFalse, R::kOneInThree}, {R::kOneInTwo, R::kTwoInThree, R::kOneInThree}},
      {D::kTenthDan, true, {R::kOneInTwo, R::kTrue, R::kOneInThree}, {R::kOneInTwo, R::kTrue, R::kOneInThree}},
      {D::kShikatsu,
       false,
       {R::kOneInTwo, R::kOneInTwo, R::kOneInThree},
       {R::kTwoInThree, R::kTwoInThree, R::kOneInThree}},
      {D::kShikatsu,
       true,
       {R::kOneInTwo, R::kOneInTwo, R::kOneInThree},
       {R::kTwoInThree, R::kTwoInThree, R::kOneInThree}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.d) * 10 + r.boss);
    const auto i = duel::InitialTraits(r.d, r.boss);
    const auto n = duel::RoundTraits(r.d, r.boss);
    EXPECT_EQ(i.liar, r.initial.liar);
    EXPECT_EQ(i.tricky, r.initial.tricky);
    EXPECT_EQ(i.susceptible, r.initial.susceptible);
    EXPECT_EQ(n.liar, r.round.liar);
    EXPECT_EQ(n.tricky, r.round.tricky);
    EXPECT_EQ(n.susceptible, r.round.susceptible);
  }
  // The draws read (true, false, true, false) at these index ranges.
  EXPECT_EQ(duel::RangeOf(R::kOneInTwo).first, 0);
  // The last index is included: 0 to 1 reads true, false; 0 to 2 reads true, false, true; and 1 to
  // 3 reads false, true, false, which is one in three.
  EXPECT_EQ(duel::RangeOf(R::kOneInTwo).last, 1);
  EXPECT_EQ(duel::RangeOf(R::kTwoInThree).first, 0);
  EXPECT_EQ(duel::RangeOf(R::kTwoInThree).last, 2);
  EXPECT_EQ(duel::RangeOf(R::kOneInThree).first, 1);
  EXPECT_EQ(duel::RangeOf(R::kOneInThree).last, 3);
}

class OpponentTest : public DuelTest {};

// The lead-in redraws on every frame: over many frames each trait comes out
// true as often as its rule says.
TEST_F(OpponentTest, LeadInDrawsFollowTheTablesAtEveryDifficulty) {
  struct Case {
    int difficulty;
    bool boss;
    double liar, tricky, susceptible;  // expected share of true
  };
  // A share comes from the round rule where that one draws, and from the initial rule where it
  // keeps. So {3, false} expects 2/3 for tricky although its initial rule is kFalse, and {2,
  // false} expects 1 for liar because the initial kTrue is kept.
  const Case cases[] = {
      {1, false, 0, 0, 1.0 / 2},
      {1, true, 0, 1, 0},
      {2, false, 1, 0, 1.0 / 2},
      {2, true, 1, 1, 0},
      {3, false, 0.5, 2.0 / 3, 1.0 / 3},
      {3, true, 0.5, 1, 1.0 / 3},
      {4, false, 2.0 / 3, 2.0 / 3, 1.0 / 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difficulty * 10 + c.boss);
    PlaceManagers();
    GM().bossFight = c.boss;
    LoadArena(c.difficulty);
    constexpr int kFrames = 3000;
    int liar = 0, tricky = 0, susceptible = 0;
    for (int i = 0; i < kFrames; ++i) {
      // Holds the clock in the lead-in; otherwise the countdown would move on and the traits would
      // no longer be redrawn every frame.
      Clock().ResetTimer();
      Frames(1);
      ASSERT_TRUE(Clock().timer00);
      liar += P2().liar;
      tricky += P2().tricky;
      susceptible += P2().susceptible;
    }
    // For a share of 1/2 the standard deviation over 3000 draws is about 0.009, so the tolerance
    // is almost four of them.
    EXPECT_NEAR(liar / double(kFrames), c.liar, 0.035);
    EXPECT_NEAR(tricky / double(kFrames), c.tricky, 0.035);
    EXPECT_NEAR(susceptible / double(kFrames), c.susceptible, 0.035);
    GM().bossFight = false;
  }
}

TEST_F(OpponentTest, FirstDanNeverLiesNorTells) {
  LoadArena(1);
  for (int round = 0; round < 30; ++round) {
    Clock().ResetTimer();
    Frames(1);
    LeaveLeadIn();
    P2().susceptible = false;
    // The stage is the whole number of seconds left: 5.5 lies in stage five, where the attack is
    // chosen, and 4.5 in stage four, where a tell would show.
    AtStage(5.5f);
    AtStage(4.5f);
    EXPECT_FALSE(P2().liar);
    EXPECT_FALSE(P2().tellBeenTold);
    for (const char* t : {"lieTellHigh", "lieTellMid", "lieTellLow"}) EXPECT_FALSE(Shown(t));
    // An honest opponent strikes where it taunts.
    for (Height h : kHeights) EXPECT_EQ(P2().Flag(duel::FlagKind::kTaunt, h), P2().Selected(h));
  }
}

TEST_F(OpponentTest, FifthDanShowsItsTellAtFourEveryRoundOnce) {
  LoadArena(2);
  Run(2.5f);  // past the intro, whose sword draw would sound the same
  const char* tells[3] = {"lieTellHigh", "lieTellMid", "lieTellLow"};
  for (int round = 0; round < 12; ++round) {
    Clock().ResetTimer();
    Frames(1);
    LeaveLeadIn();
    P2().susceptible = false;
    AtStage(5.5f);
    EXPECT_FALSE(P2().tellBeenTold);
    // Early in stage four, while the tell's clip is still showing; the second that is run further
    // down lets it finish.
    AtStage(4.8f);
    ASSERT_TRUE(P2().tellBeenTold);
    // Stays -1 when no taunt is set, which the assertion stops before the value is used as an
    // index.
    int taunt = -1;
    for (int i = 0; i < 3; ++i) {
      if (P2().Flag(duel::FlagKind::kTaunt, kHeights[i])) taunt = i;
    }
    ASSERT_GE(taunt, 0);
    // The tell appears at the height of the taunt, not of the attack: taunting high while
    // attacking low shows lieTellHigh.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(tells[i]), i == taunt) << tells[i];
    // A lie attacks where the answer to its own taunt is beaten.
    EXPECT_TRUE(P2().Selected(duel::Answer(duel::Answer(kHeights[taunt]))));
    // Its clip draws the sword and hides it; no second tell in the round,
    // even after the taunt changes.
    SeenCues();
    Run(1.0f);
    EXPECT_TRUE(duel_testing::AnyIn(SeenCues(), 27, 28));
    for (const char* t : tells) EXPECT_FALSE(Shown(t));
    P2().TauntLowAttackMid();
    // Puts the clock back into stage four, where the tell would show again if tellBeenTold did not
    // hold it back.
    AtStage(4.3f);
    for (const char* t : tells) EXPECT_FALSE(Shown(t));
  }
}

TEST_F(OpponentTest, ShikatsuTellComesLaterAsTheStreakGrows) {
  struct Case {
    int wins;
    float stage;  // the first stage at which the tell shows
  };
  // The rows take both ends of each band: up to 3 wins the tell comes in stage four, from 4 to 7
  // in stage two, and from 8 on, tried up to 15, in stage one.
  const Case cases[] = {{0, 4.5f}, {3, 4.5f}, {4, 2.5f}, {7, 2.5f}, {8, 1.5f}, {15, 1.5f}};
  const float stages[] = {5.5f, 4.5f, 3.5f, 2.5f, 1.5f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wins);
    PlaceManagers();
    GM().wins = c.wins;
    LoadArena(4);
    LeaveLeadIn();
    // At this difficulty all three traits are random, so they are fixed here, after the lead-in
    // has stopped drawing them.
    P2().liar = true;
    P2().susceptible = false;
    P2().tricky = false;
    for (float s : stages) {
      AtStage(s);
      // Once told, the flag stays up for the later stages. With 4 wins it is false at 5.5, 4.5 and
      // 3.5, then true at 2.5 and 1.5.
      EXPECT_EQ(P2().tellBeenTold, s <= c.stage) << s;
    }
  }
}

TEST_F(OpponentTest, SusceptibleOpponentAnswersThePlayersTaunt) {
  struct Case {
    Height player;
    bool liar;
    Height taunt, attack;
  };
  // An honest opponent taunts and strikes with the height that beats the player's taunt, mid
  // against high. A liar shows the same taunt but strikes at the very height the player taunted.
  const Case cases[] = {
      {Height::kHigh, false, Height::kMid, Height::kMid},  {Height::kMid, false, Height::kLow, Height::kLow},
      {Height::kLow, false, Height::kHigh, Height::kHigh}, {Height::kHigh, true, Height::kMid, Height::kHigh},
      {Height::kMid, true, Height::kLow, Height::kMid},    {Height::kLow, true, Height::kHigh, Height::kLow},
  };
  LoadArena(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.player) * 10 + c.liar);
    Clock().ResetTimer();
    Frames(1);
    LeaveLeadIn();
    P2().liar = c.liar;
    P2().susceptible = true;
    P2().SetTaunt(Height::kMid);
    P2().SelectAttack(Height::kMid);
    P1().SetTaunt(c.player);
    AtStage(5.5f);
    // No random choice at 5: the answer holds.
    EXPECT_FALSE(P2().timerCode01Done);
    EXPECT_TRUE(P2().Flag(duel::FlagKind::kTaunt, c.taunt));
    EXPECT_TRUE(P2().Selected(c.attack));
    // A taunt changed at the last moment is still answered.
    AtStage(1.2f);
    // Moving the player on by one answer moves the whole reply by one: from high to mid, an honest
    // {mid, mid} becomes {low, low}.
    P1().SetTaunt(duel::Answer(c.player));
    Frames(1);
    EXPECT_TRUE(P2().Flag(duel::FlagKind::kTaunt, duel::Answer(c.taunt)));
    EXPECT_TRUE(P2().Selected(duel::Answer(c.attack)));
  }
  // With no player taunt nothing changes.
  P1().ResetTaunts();
  P2().TauntHighAttackHigh();
  Frames(1);
  EXPECT_TRUE(P2().highTaunt);
  EXPECT_TRUE(P2().highAttackSelected);
}

TEST_F(OpponentTest, ChoiceAtFiveAndTheTrickySecondLook) {
  LoadArena(3);
  int firstLooks[2][3] = {}, secondLooks = 0;
  constexpr int kRounds = 240;
  for (int round = 0; round < kRounds; ++round) {
    // Four rounds in a row cover every pairing of the two traits, so the 240 rounds hold 120 liars
    // and 120 tricky opponents.
    const bool liar = round % 2 == 1;
    const bool tricky = round % 4 >= 2;
    Clock().ResetTimer();
    Frames(1);
    LeaveLeadIn();
    P2().liar = liar;
    P2().tricky = tricky;
    P2().susceptible = false;
    AtStage(5.5f);
    ASSERT_TRUE(P2().timerCode01Done);
    int taunt = -1;
    for (int i = 0; i < 3; ++i) {
      if (P2().Flag(duel::FlagKind::kTaunt, kHeights[i])) taunt = i;
    }
    ASSERT_GE(taunt, 0);
    // A liar strikes two answers on from its taunt. It taunts high and attacks low, which beats
    // the mid a player would choose against high.
    const Height attack = liar ? duel::Answer(duel::Answer(kHeights[taunt])) : kHeights[taunt];
    EXPECT_TRUE(P2().Selected(attack));
    ++firstLooks[liar][taunt];
    AtStage(3.5f);
    EXPECT_EQ(P2().timerCode02Done, tricky);
    secondLooks += P2().timerCode02Done;
  }
  EXPECT_EQ(secondLooks, kRounds / 2);
  // Each of the three combinations of its kind comes up about as often.
  for (auto& kind : firstLooks) {
    // Each kind gets 120 rounds over three combinations, so 40 are expected for each. The standard
    // deviation is about 5, which makes 15 nearly three of them.
    for (int n : kind) EXPECT_NEAR(n, kRounds / 6, 15);
  }
}

TEST_F(OpponentTest, SusceptibilityMayLapseAtThreeAndATrickyOneLooksAgain) {
  LoadArena(3);
  int lapsed = 0, looked = 0;
  constexpr int kRounds = 400;
  for (int round = 0; round < kRounds; ++round) {
    Clock().ResetTimer();
    Frames(1);
    LeaveLeadIn();
    P2().liar = false;
    P2().tricky = true;
    P2().susceptible = true;
    AtStage(3.5f);
    EXPECT_TRUE(P2().timerCode05Done);
    lapsed += !P2().susceptible;
    looked += P2().timerCode02Done;
    // The second look at three is open only to an opponent that chooses for itself, so it happens
    // exactly in the rounds where susceptibility has just lapsed.
    EXPECT_EQ(P2().timerCode02Done, !P2().susceptible);
  }
  // Accepts 172 to 228 lapses in 400 rounds.
  EXPECT_NEAR(lapsed / double(kRounds), 0.5, 0.07);
  EXPECT_EQ(looked, lapsed);
}

// The chance to lapse is drawn once, on reaching the third stage, and holds
// for every frame of it: about half stay susceptible through the stage.
TEST_F(OpponentTest, SusceptibilityIsDrawnOnceForTheWholeThirdStage) {
  LoadArena(3);
  int keptThrough = 0;
  constexpr int kRounds = 200;
  for (int round = 0; round < kRounds; ++round) {
    Clock().ResetTimer();
    Frames(1);
    LeaveLeadIn();
    P2().liar = false;
    P2().tricky = false;
    P2().susceptible = true;
    // Just inside stage three, so that nearly all of its frames are still to come after the draw.
    AtStage(3.89f);
    ASSERT_TRUE(Clock().timer03);
    ASSERT_TRUE(P2().timerCode05Done);
    const bool drawn = P2().susceptible;
    int frames = 0;
    // The limit of 120 frames ends the loop even if the clock should stop; the check after it
    // makes sure the stage was really watched for more than 50.
    for (; Clock().timer03 && frames < 120; ++frames) {
      Frames(1);
      ASSERT_EQ(P2().susceptible, drawn) << "drawn again " << frames << " frames into the stage";
    }
    ASSERT_GT(frames, 50) << "the stage lasts most of a second";
    keptThrough += drawn;
  }
  // If the chance were taken anew on each of those 50 or more frames, hardly any opponent would
  // stay susceptible to the end. A share near one half therefore means a single draw.
  EXPECT_NEAR(keptThrough / double(kRounds), 0.5, 0.1);
}

TEST_F(OpponentTest, ShikatsuDrawMemoryAnswersTheDrawnHeight) {
  struct Case {
    bool high, mid, low;
    Height taunt, attack;
  };
  // Two drawn heights: the lower one decides.
  const Case cases[] = {{true, false, false, Height::kHigh, Height::kMid},
                        {false, true, false, Height::kMid, Height::kLow},
                        {false, false, true, Height::kLow, Height::kHigh},
                        {true, false, true, Height::kLow, Height::kHigh},
                        {true, true, false, Height::kMid, Height::kLow}};
  LoadArena(4);
  for (const auto& c : cases) {
    Clock().ResetTimer();
    Frames(1);
    LeaveLeadIn();
    auto& p2 = P2();
    p2.lastRoundDraw = true;
    p2.lastRoundHighDraw = c.high;
    p2.lastRoundMidDraw = c.mid;
    p2.lastRoundLowDraw = c.low;
    p2.susceptible = false;
    p2.tricky = true;
    p2.liar = false;
    AtStage(5.5f);
    AtStage(3.5f);
    // The memory takes the place of both choices, so neither flag goes up, although the opponent
    // is tricky and not susceptible.
    EXPECT_FALSE(p2.timerCode01Done);
    EXPECT_FALSE(p2.timerCode02Done);
    EXPECT_TRUE(p2.Flag(duel::FlagKind::kTaunt, c.taunt));
    EXPECT_TRUE(p2.Selected(c.attack));
  }
  // A susceptible one answers the player instead.
  P2().susceptible = true;
  P1().SetTaunt(Height::kHigh);
  AtStage(2.5f);
  EXPECT_TRUE(P2().midTaunt);
  // The memory left by the last row would also taunt mid but attack low, so it is the mid attack
  // that proves the player's high is being answered.
  EXPECT_TRUE(P2().midAttackSelected);
}

TEST_F(OpponentTest, CombinationsSetOneTauntAndOneAttack) {
  struct Case {
    const char* op;
    Height taunt, attack;
  };
  // The first three are honest. The next three are lies, striking two answers on from the taunt,
  // as in high and low. The draw answers strike one on, as in high and mid.
  const Case cases[] = {
      {"TauntHighAttackHigh", Height::kHigh, Height::kHigh}, {"TauntMidAttackMid", Height::kMid, Height::kMid},
      {"TauntLowAttackLow", Height::kLow, Height::kLow},     {"TauntHighAttackLow", Height::kHigh, Height::kLow},
      {"TauntMidAttackHigh", Height::kMid, Height::kHigh},   {"TauntLowAttackMid", Height::kLow, Height::kMid},
      {"LastRoundHighDraw", Height::kHigh, Height::kMid},    {"LastRoundMidDraw", Height::kMid, Height::kLow},
      {"LastRoundLowDraw", Height::kLow, Height::kHigh}};
  LoadArena(1);
  for (const auto& c : cases) {
    ASSERT_TRUE(E().Call(P2(), c.op));
    // Going through all three heights also catches a taunt or attack left set by the row before.
    for (Height h : kHeights) {
      EXPECT_EQ(P2().Flag(duel::FlagKind::kTaunt, h), h == c.taunt) << c.op;
      EXPECT_EQ(P2().Selected(h), h == c.attack) << c.op;
    }
  }
}

TEST_F(OpponentTest, MatchStartAndTheResultsCallLeaveTheRunAlone) {
  LoadArena(1);
  auto& p2 = P2();
  p2.TauntLowAttackLow();
  // Stale marks of an earlier round: MatchStart has to clear these, but must leave highAttackWon,
  // set next, as it is.
  p2.highDead = p2.lowHit = p2.midHitDie = p2.lowDraw = true;
  p2.highAttackWon = true;
  p2.MatchStart();
  EXPECT_TRUE(p2.midTaunt && p2.midAttackSelected);
  EXPECT_FALSE(p2.lowTaunt || p2.lowAttackSelected || p2.highDead || p2.lowHit || p2.midHitDie || p2.lowDraw);
  EXPECT_TRUE(p2.highAttackWon);

  GM().wins = 2;
  GM().win = true;
  // Drops the lines logged so far, so that the comparison sees just what the call writes.
  device.TakeNewLogLines();
  p2.LoadMatchResults();
  EXPECT_EQ(device.TakeNewLogLines(), std::vector<std::string>{"P2 LoadMatchResults"});
  // It is the player's LoadMatchResults that records the result and counts the win. The opponent's
  // only logs, so a match is not counted twice.
  EXPECT_EQ(GM().wins, 2);
  EXPECT_TRUE(GM().win);
}

TEST_F(OpponentTest, OnlyItsHitsShakeAndStirTheCrowd) {
  LoadArena(1);  // the crowd arena is shown
  SeenCues();
  const int before = device.Vibrations();
  P2().SFXSwordClash();
  auto cues = SeenCues();
  // AllIn means that no crowd cue came with the clash, whereas the player's clash adds one of 32
  // to 36 in this arena.
  EXPECT_TRUE(duel_testing::AllIn(cues, 14, 18));
  EXPECT_EQ(device.Vibrations(), before);
  P2().SFXHitBody();
  cues = SeenCues();
  EXPECT_TRUE(duel_testing::AnyIn(cues, 22, 26));
  EXPECT_TRUE(duel_testing::AnyIn(cues, 32, 36));
  // The single vibration comes from the hit, as the clash before it added none.
  EXPECT_EQ(device.Vibrations(), before + 1);
}

}  // namespace
