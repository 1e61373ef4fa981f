/*
 * Tests the set of flags a fighter carries, the health markers, and the rule for which height
 * beats which. A small component holds the flags and counts the calls to its hooks. Most flag
 * tests raise everything, run one operation by its bound name, and then check kind by kind what
 * went down and what stayed. Others check the flags as animator parameters and as named fields.
 */
#include "duel/fighter_flags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "support/game_test.h"

namespace {

using duel::FighterFlags;
using duel::FlagKind;
using duel::Height;

constexpr Height kHeights[3] = {Height::kHigh, Height::kMid, Height::kLow};
// Nine kinds at three heights make 27 flags, with the intro flag apart. The tests loop over this
// table, so a kind left out of it would go unchecked.
constexpr FlagKind kKinds[9] = {FlagKind::kTaunt,    FlagKind::kAttackSelected, FlagKind::kAttack, FlagKind::kDraw,
                                FlagKind::kHit,      FlagKind::kHitDie,         FlagKind::kDead,   FlagKind::kAttackWin,
                                FlagKind::kAttackWon};

// A carrier of the flag set that counts what its hooks are asked.
class Fighter : public platform::Behaviour<Fighter>, public FighterFlags {
 public:
  static constexpr const char* kTypeName = "FlagsTestFighter";
  explicit Fighter(Options options = {}) : FighterFlags(options) {}
  static void Bind(platform::Binder<Fighter>& b) {
    BindFlags(b);
    duel::BindIntro(b);
  }
  int restarts = 0, refreshes = 0;

 protected:
  // The hooks only count, so a test can see that a restart or a refresh was asked for without a
  // clock or an opponent in the scene.
  void RestartClock() override { ++restarts; }
  void RefreshOpponentMarkers() override { ++refreshes; }
};

// Starting with everything raised exposes a flag that is cleared by mistake as well as one that is
// missed.
void SetAll(FighterFlags& f) {
  f.introAnimation = true;
  for (FlagKind k : kKinds) {
    for (Height h : kHeights) f.Flag(k, h) = true;
  }
}

// Each flag adds 0 or 1, so the result runs from 0 to 3.
int CountSet(const FighterFlags& f, FlagKind k) {
  int n = 0;
  for (Height h : kHeights) n += f.Flag(k, h);
  return n;
}

class FlagsTest : public testing_support::GameTest {
 protected:
  Fighter& Make(FighterFlags::Options options = {}) {
    return E().CreateObject("fighter").AddComponent<Fighter>(options);
  }
};

TEST_F(FlagsTest, AChoiceOperationKeepsExactlyOneFlagOfItsGroup) {
  auto& f = Make();
  struct Step {
    const char* op;
    FlagKind kind;
    Height want;
  };
  // The steps run on one fighter in this order, so each has to clear what the step before it set.
  // The repeated TauntMid shows that choosing the same height again keeps the flag up and does not
  // toggle it.
  const Step steps[] = {
      {"TauntHigh", FlagKind::kTaunt, Height::kHigh},
      {"TauntLow", FlagKind::kTaunt, Height::kLow},
      {"TauntMid", FlagKind::kTaunt, Height::kMid},
      {"TauntMid", FlagKind::kTaunt, Height::kMid},
      {"SelectLowAttack", FlagKind::kAttackSelected, Height::kLow},
      {"SelectHighAttack", FlagKind::kAttackSelected, Height::kHigh},
      {"SelectMidAttack", FlagKind::kAttackSelected, Height::kMid},
      {"SelectHighAttack", FlagKind::kAttackSelected, Height::kHigh},
  };
  // Start from the worst: every flag of both groups up.
  for (Height h : kHeights) f.Flag(FlagKind::kTaunt, h) = f.Flag(FlagKind::kAttackSelected, h) = true;
  for (const auto& s : steps) {
    ASSERT_TRUE(f.Call(s.op));
    EXPECT_EQ(CountSet(f, s.kind), 1) << s.op;
    EXPECT_TRUE(f.Flag(s.kind, s.want)) << s.op;
  }
  // Set by the fourth step and still up after the four attack choices.
  EXPECT_TRUE(f.midTaunt) << "the attack choices leave the taunt";
  EXPECT_EQ(CountSet(f, FlagKind::kAttack), 0) << "and touch no outcome flag";
}

TEST_F(FlagsTest, ACombinationSetsOneTauntAndOneSelectedAttackAndNothingElse) {
  auto& f = Make();
  SetAll(f);
  // The taunt comes first and the attack second, so this asks for a low taunt with a high attack.
  f.SetCombination(Height::kLow, Height::kHigh);
  EXPECT_EQ(CountSet(f, FlagKind::kTaunt), 1);
  EXPECT_TRUE(f.lowTaunt);
  EXPECT_EQ(CountSet(f, FlagKind::kAttackSelected), 1);
  EXPECT_TRUE(f.highAttackSelected);
  for (FlagKind k : kKinds) {
    if (k != FlagKind::kTaunt && k != FlagKind::kAttackSelected) {
      EXPECT_EQ(CountSet(f, k), 3);
    }
  }
}

TEST_F(FlagsTest, ResetBoolsClearsTwentyOneFlagsAndLeavesWinAndWon) {
  auto& f = Make();
  SetAll(f);
  f.ResetBools();
  for (FlagKind k : kKinds) {
    // Seven kinds at three heights are the 21 flags cleared. Six win and won flags and the intro
    // flag remain.
    const bool stays = k == FlagKind::kAttackWin || k == FlagKind::kAttackWon;
    EXPECT_EQ(CountSet(f, k), stays ? 3 : 0) << static_cast<int>(k);
  }
  EXPECT_TRUE(f.introAnimation);
  EXPECT_EQ(f.restarts, 0);
}

TEST_F(FlagsTest, TheOtherResetsClearTheirKindsOnly) {
  struct Case {
    const char* op;
    std::vector<FlagKind> cleared;
    int restarts;
  };
  // ResetAttacks lowers nine flags and also asks for a clock restart, while ResetTimer asks for
  // the restart and lowers nothing.
  const Case cases[] = {
      {"ResetTaunts", {FlagKind::kTaunt}, 0},
      {"ResetAttacks", {FlagKind::kAttack, FlagKind::kDraw, FlagKind::kHit}, 1},
      {"ResetAttacksSelected", {FlagKind::kAttackSelected}, 0},
      {"ResetTimer", {}, 1},
  };
  for (const auto& c : cases) {
    // A new fighter for each case, so its restart count begins at 0.
    auto& f = Make();
    SetAll(f);
    ASSERT_TRUE(f.Call(c.op));
    for (FlagKind k : kKinds) {
      const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), k) != c.cleared.end();
      EXPECT_EQ(CountSet(f, k), cleared ? 0 : 3) << c.op << " kind " << static_cast<int>(k);
    }
    EXPECT_EQ(f.restarts, c.restarts) << c.op;
  }
}

TEST_F(FlagsTest, TutorialFightersResetAttacksWithoutRestartingAClock) {
  // The option governs only the restart inside ResetAttacks: the flags are still cleared, and a
  // direct ResetTimer ignores it.
  auto& f = Make({.hasIntro = false, .resetAttacksRestartsClock = false});
  SetAll(f);
  f.ResetAttacks();
  EXPECT_EQ(CountSet(f, FlagKind::kHit), 0);
  EXPECT_EQ(f.restarts, 0);
  f.ResetTimer();
  EXPECT_EQ(f.restarts, 1) << "ResetTimer still restarts";
}

TEST_F(FlagsTest, DeadAndWinOperationsClearOneHeightEach) {
  struct Case {
    const char* op;
    FlagKind kind;
    Height h;
  };
  // The operation names differ from the flags they lower. HighDead lowers highHitDie and leaves
  // highDead up, and HighWin lowers highAttackWin and leaves highAttackWon up.
  const Case cases[] = {
      {"HighDead", FlagKind::kHitDie, Height::kHigh}, {"MidDead", FlagKind::kHitDie, Height::kMid},
      {"LowDead", FlagKind::kHitDie, Height::kLow},   {"HighWin", FlagKind::kAttackWin, Height::kHigh},
      {"MidWin", FlagKind::kAttackWin, Height::kMid}, {"LowWin", FlagKind::kAttackWin, Height::kLow},
  };
  for (const auto& c : cases) {
    auto& f = Make();
    SetAll(f);
    ASSERT_TRUE(f.Call(c.op));
    for (FlagKind k : kKinds) {
      for (Height h : kHeights) {
        // Checks all 27 flags, of which exactly one is expected to be down.
        EXPECT_EQ(f.Flag(k, h), !(k == c.kind && h == c.h)) << c.op;
      }
    }
  }
  auto& f = Make();
  f.introAnimation = true;
  ASSERT_TRUE(f.Call("EndIntroAnimation"));
  EXPECT_FALSE(f.introAnimation);
  ASSERT_TRUE(f.Call("UpdateHealthUI"));
  EXPECT_EQ(f.refreshes, 1);
}

TEST_F(FlagsTest, TheFlagsAreMirroredAsTwentyFiveParametersInOrder) {
  // The intro flag comes first, then eight kinds for each of high, mid and low, which gives 1 + 3
  // * 8 = 25. The selected attacks are not among them.
  const std::vector<std::string> order = {
      "introAnimation", "highTaunt",     "highAttack",   "highDraw",    "highHit",   "highHitDie", "highDead",
      "highAttackWin",  "highAttackWon", "midTaunt",     "midAttack",   "midDraw",   "midHit",     "midHitDie",
      "midDead",        "midAttackWin",  "midAttackWon", "lowTaunt",    "lowAttack", "lowDraw",    "lowHit",
      "lowHitDie",      "lowDead",       "lowAttackWin", "lowAttackWon"};
  for (bool intro : {true, false}) {
    auto& f = Make({.hasIntro = intro, .resetAttacksRestartsClock = true});
    // Only a state is declared here and no parameters, so the positions checked below come from
    // the order of the push.
    auto clips = std::make_shared<platform::AnimController>("Fighter");
    clips->State("Idle", 1.0f, true);
    auto& anim = f.gameObject().AddComponent<platform::Animator>(clips);
    f.introAnimation = true;
    f.lowHitDie = true;
    // Raised on purpose, to show that even a selection that is up does not reach the animator.
    f.midAttackSelected = true;
    f.PushAnimParams(&anim);
    // Without an intro every later parameter moves down by one: highTaunt is at 1 with it and at 0
    // without.
    const std::size_t first = intro ? 0 : 1;
    for (std::size_t i = first; i < order.size(); ++i) {
      EXPECT_EQ(anim.ParamIndex(order[i]), static_cast<int>(i - first)) << order[i] << " in its place";
    }
    EXPECT_EQ(anim.HasParam("introAnimation"), intro);
    EXPECT_TRUE(anim.GetBool("lowHitDie"));
    EXPECT_FALSE(anim.GetBool("highTaunt"));
    for (const char* never : {"highAttackSelected", "midAttackSelected", "lowAttackSelected"}) {
      EXPECT_FALSE(anim.HasParam(never)) << never;
    }
    f.lowHitDie = false;
    f.PushAnimParams(&anim);
    EXPECT_FALSE(anim.GetBool("lowHitDie")) << "every push writes every flag";
    f.PushAnimParams(nullptr);  // no animator: nothing to do
  }
}

TEST(HealthMarkers, ShowTheRemainingPointsAndIgnoreOtherValues) {
  // The engine is given pointers to the settings and the device, so both are declared before it
  // and destroyed after it.
  platform::MemorySettings settings;
  platform::LocalDevice device;
  platform::Engine engine({&settings, &device, 1, true});
  auto& a = engine.CreateObject("HP01");
  auto& b = engine.CreateObject("HP02");
  auto& c = engine.CreateObject("HP03");
  struct Case {
    int health;
    bool a, b, c;
  };
  // The cases depend on their order, because a value outside 0 to 3 leaves the markers as they
  // were. After 0, the values -1 and 4 keep all three hidden, while 7 after 2 keeps the first two
  // shown.
  const Case cases[] = {{3, true, true, true},    {2, true, true, false},    {1, true, false, false},
                        {0, false, false, false}, {-1, false, false, false}, {4, false, false, false},
                        {2, true, true, false},   {7, true, true, false},    {1, true, false, false}};
  for (const auto& k : cases) {
    duel::ShowHealthMarkers(k.health, &a, &b, &c);
    EXPECT_EQ(a.activeSelf(), k.a) << k.health;
    EXPECT_EQ(b.activeSelf(), k.b) << k.health;
    EXPECT_EQ(c.activeSelf(), k.c) << k.health;
  }
  // The last case left only the first marker shown, so the third coming up proves that the call
  // went on past the null one.
  duel::ShowHealthMarkers(3, &a, nullptr, &c);  // a missing marker is skipped
  EXPECT_TRUE(a.activeSelf() && c.activeSelf());
}

TEST(CombatRule, MidBeatsHighHighBeatsLowLowBeatsMid) {
  // Answer gives the height that beats its argument, so the answer to high is mid.
  EXPECT_EQ(duel::Answer(Height::kHigh), Height::kMid);
  EXPECT_EQ(duel::Answer(Height::kMid), Height::kLow);
  EXPECT_EQ(duel::Answer(Height::kLow), Height::kHigh);
  int wins = 0;
  for (Height a : kHeights) {
    EXPECT_FALSE(duel::Beats(a, a));
    for (Height b : kHeights) {
      if (a != b) {
        EXPECT_NE(duel::Beats(a, b), duel::Beats(b, a));
      }
      wins += duel::Beats(a, b);
    }
  }
  // Of the nine pairs, the three equal ones have no winner and the other six form three mirrored
  // couples with one win each.
  EXPECT_EQ(wins, 3);
  EXPECT_TRUE(duel::Beats(Height::kMid, Height::kHigh));
  EXPECT_TRUE(duel::Beats(Height::kHigh, Height::kLow));
  EXPECT_TRUE(duel::Beats(Height::kLow, Height::kMid));
}

TEST_F(FlagsTest, EveryFlagIsAReadableFieldByItsName) {
  auto& f = Make();
  f.midAttackWon = true;
  const auto* field = f.Type().FindField("midAttackWon");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->read(f), "true");
  for (const char* name :
       {"highTaunt", "lowAttackSelected", "midDraw", "lowHitDie", "highDead", "lowAttackWin", "introAnimation"}) {
    EXPECT_NE(f.Type().FindField(name), nullptr) << name;
  }
  // Fields are written as text too, and the write reports whether it was accepted.
  EXPECT_TRUE(f.Type().FindField("lowDead")->write(f, "true"));
  EXPECT_TRUE(f.lowDead);
}

}  // namespace
