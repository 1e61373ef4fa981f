// The quest battle's rules: the exchange table, the opponent's pickers and
// styles, critical hits, damage and its floor, the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "platform/ui/text_label.h"
#include "quest/battle/quest_battle_timer.h"
#include "quest/quest_fixture.h"

namespace {

using duel::Height;
using quest::Node;
using quest_test::QuestTest;

// The order matches the values of Height, so a height cast to int indexes these tables and the
// flag arrays in the tests: 0 high, 1 mid, 2 low.
constexpr Height kHeights[3] = {Height::kHigh, Height::kMid, Height::kLow};

// Shows a battle directly, without walking the map, and then drives the controller, the two
// fighters and the clock by hand. Tests change their public fields to set up a case, so most of
// them need no full round.
class QuestBattleTest : public QuestTest {
 protected:
  // A battle on the active map's first node, of `type` and `style`.
  void StartBattle(int type, int style) {
    // The node is filled in and made current before the battle is shown, because the battle takes
    // its opponent's figures from it. The short run afterwards lets the controller draw both
    // fighters. A failed ASSERT returns only from here, while P and O follow their pointers
    // unchecked.
    Open();
    node = &NodeAt(ActiveMap() + "Node01");
    node->nodeType = type;
    node->opponentDifficulty = style;
    node->opponentHealth = 10;
    node->opponentPower = 3;
    Current(*node, {&Obj("battle")});
    Obj("battle").SetActive(true);
    Run(0.2f);
    c = quest::QuestBattleController::instance.get(E());
    ASSERT_NE(c->player.get(), nullptr);
    ASSERT_NE(c->opponent.get(), nullptr);
  }
  quest::QuestBattlePlayer& P() { return *c->player.get(); }
  quest::QuestBattleOpponent& O() { return *c->opponent.get(); }
  std::string Text(const char* name) { return Obj(name).GetComponent<platform::TextLabel>()->text; }

  Node* node = nullptr;
  quest::QuestBattleController* c = nullptr;
};

// Mid beats high, low beats mid and high beats low. The winner gets the attack trigger of its own
// height and the loser the hit trigger of its own height. High against low thus gives "attackhigh"
// and "hitlow", and the opponent is struck. Equal heights give both the same draw trigger.
TEST_F(QuestBattleTest, TheNineExchangesSetOneTriggerOnEachFighter) {
  StartBattle(Node::kMinor, 0);
  struct Row {
    Height mine, theirs;
    const char *playerTrigger, *opponentTrigger;
    bool opponentStruck;
  } rows[] = {
      {Height::kHigh, Height::kHigh, "drawhigh", "drawhigh", false},
      {Height::kHigh, Height::kMid, "hithigh", "attackmid", false},
      {Height::kHigh, Height::kLow, "attackhigh", "hitlow", true},
      {Height::kMid, Height::kHigh, "attackmid", "hithigh", true},
      {Height::kMid, Height::kMid, "drawmid", "drawmid", false},
      {Height::kMid, Height::kLow, "hitmid", "attacklow", false},
      {Height::kLow, Height::kHigh, "hitlow", "attackhigh", false},
      {Height::kLow, Height::kMid, "attacklow", "hitmid", true},
      {Height::kLow, Height::kLow, "drawlow", "drawlow", false},
  };
  const char* names[9] = {"drawhigh", "drawmid",    "drawlow",   "hithigh",  "hitmid",
                          "hitlow",   "attackhigh", "attackmid", "attacklow"};
  for (const Row& r : rows) {
    // Triggers stay set from the row before, so all nine are cleared on both fighters first.
    for (const char* n : names) {
      P().anim->ResetTrigger(n);
      O().anim->ResetTrigger(n);
    }
    const char* ops[3] = {"AttackHigh", "AttackMid", "AttackLow"};
    E().Call(P(), ops[static_cast<int>(r.mine)]);
    E().Call(O(), ops[static_cast<int>(r.theirs)]);
    // Both flags start opposite to what a winning row must leave, so the checks below see
    // RoundResult write them.
    O().justHit = false;
    O().changedAttack = true;
    c->RoundResult();
    // Checking all nine names, not just the expected one, proves that no second trigger was set.
    for (const char* n : names) {
      EXPECT_EQ(P().anim->GetBool(n), std::string(n) == r.playerTrigger) << r.playerTrigger << " " << n;
      EXPECT_EQ(O().anim->GetBool(n), std::string(n) == r.opponentTrigger) << r.opponentTrigger << " " << n;
    }
    EXPECT_EQ(O().justHit, r.opponentStruck);
    EXPECT_FALSE(O().changedAttack);
  }
  // A fighter with no attack: logged, and the clock restarts.
  P().attackHigh = P().attackMid = P().attackLow = false;
  auto& clock = *c->timer.get();
  // The flag is raised by hand, so that its fall shows the clock was released for another round.
  clock.roundResultsTriggered = true;
  c->RoundResult();
  EXPECT_FALSE(clock.roundResultsTriggered);
  bool logged = false;
  for (const auto& l : device.TakeNewLogLines()) logged |= l == "Round Result not Accounted For";
  EXPECT_TRUE(logged);
}

// Each table is indexed by the attack and gives the stance shown with it. A stance can therefore
// mislead the player about the attack behind it.
TEST_F(QuestBattleTest, ThePickersShowTheirStanceTables) {
  StartBattle(Node::kMinor, 0);
  struct Picker {
    void (quest::QuestBattleOpponent::*pick)();
    const Height (&stance)[3];
  } pickers[] = {{&quest::QuestBattleOpponent::RandomAttackWithMatchingIdle, quest::kMatchingStance},
                 {&quest::QuestBattleOpponent::RandomTrickyAttack, quest::kTrickyStance},
                 {&quest::QuestBattleOpponent::CounterAttack, quest::kCounterStance}};
  // The tables as written: high/mid/low attacks behind these stances.
  EXPECT_EQ(quest::kTrickyStance[0], Height::kMid);
  EXPECT_EQ(quest::kCounterStance[0], Height::kLow);
  for (const Picker& p : pickers) {
    std::set<int> attacks;
    // With three equally likely attacks, the chance that sixty draws miss one is about 3 *
    // (2/3)^60, far below one in a billion.
    for (int i = 0; i < 60; ++i) {
      O().justHit = true;
      (O().*p.pick)();
      // Exactly one attack and one stance must be set, and that is asserted before `attack` is
      // used as an index, as it would still be -1 if none were.
      int attack = -1, stance = -1, attackFlags = 0, stanceFlags = 0;
      for (int h = 0; h < 3; ++h) {
        const bool a[3] = {O().attackHigh, O().attackMid, O().attackLow};
        const bool s[3] = {O().idleHigh, O().idleMid, O().idleLow};
        if (a[h]) attack = h, ++attackFlags;
        if (s[h]) stance = h, ++stanceFlags;
      }
      ASSERT_EQ(attackFlags, 1);
      ASSERT_EQ(stanceFlags, 1);
      EXPECT_EQ(static_cast<int>(p.stance[attack]), stance);
      attacks.insert(attack);
      if (p.pick == &quest::QuestBattleOpponent::CounterAttack) {
        EXPECT_FALSE(O().justHit);
      }
    }
    EXPECT_EQ(attacks.size(), 3u);
  }
}

// Style 0 uses the matching stances whatever the flags say, and style 1 the tricky ones. Style 2
// counters after it was struck, even when it is also tricky, and otherwise falls back to matching.
TEST_F(QuestBattleTest, StylesChooseTheirPickerAndAStruckAdaptiveOneCounters) {
  struct Case {
    int style;
    bool tricky, justHit;
    const Height (&stance)[3];
  } cases[] = {
      {0, true, true, quest::kMatchingStance},   {1, false, true, quest::kTrickyStance},
      {2, false, true, quest::kCounterStance},   {2, true, true, quest::kCounterStance},
      {2, false, false, quest::kMatchingStance},
  };
  StartBattle(Node::kMajor, 0);
  for (const Case& k : cases) {
    // The style is changed on the node while the battle runs, as SelectAttack reads it afresh on
    // each call.
    node->opponentDifficulty = k.style;
    O().tricky = k.tricky;
    O().justHit = k.justHit;
    O().changedAttack = true;  // no change of mind here
    O().SelectAttack();
    // Low is what remains when neither of the other two flags is set.
    int attack = O().attackHigh ? 0 : O().attackMid ? 1 : 2;
    const bool s[3] = {O().idleHigh, O().idleMid, O().idleLow};
    EXPECT_TRUE(s[static_cast<int>(k.stance[attack])]) << k.style << k.tricky << k.justHit;
  }
}

TEST_F(QuestBattleTest, ATrickyAdaptiveOpponentChangesItsMindOneTimeInFour) {
  StartBattle(Node::kMajor, 2);
  // The lead-in is made far longer than all the time run below, so the clock never resolves a
  // round and changes the flags under test.
  c->timer->countdownToCountdown = 1e6f;  // no round comes to its end here
  c->timer->opponentAttackSelected = true;
  int changes = 0;
  const int trials = 800;
  for (int i = 0; i < trials; ++i) {
    O().tricky = true;
    O().justHit = false;
    O().changedAttack = false;
    // A second pick may still be pending from the trial before. Without this it could fire during
    // a later one.
    O().CancelInvoke();
    O().SelectAttack();
    if (!O().changedAttack) continue;
    ++changes;
    EXPECT_FALSE(O().tricky);
    // Only the first five changes are followed through in time; the rest are just counted.
    if (changes > 5) continue;
    // The second pick comes 0.5-1.5 s later, with the stance on the attack.
    O().idleHigh = O().idleMid = O().idleLow = false;
    // After 0.45 s the second pick cannot have come yet. The next 1.1 s bring the total to 1.55 s,
    // just past the longest delay of 1.5 s.
    Run(0.45f);
    EXPECT_FALSE(O().idleHigh || O().idleMid || O().idleLow);
    Run(1.1f);
    const bool a[3] = {O().attackHigh, O().attackMid, O().attackLow};
    const bool s[3] = {O().idleHigh, O().idleMid, O().idleLow};
    for (int h = 0; h < 3; ++h) EXPECT_EQ(a[h], s[h]);
  }
  // One in four, within four standard deviations.
  const double p = 0.25, sd = std::sqrt(trials * p * (1 - p));
  // The deviation is sqrt(800 * 0.25 * 0.75), about 12.2, so roughly 151 to 249 changes pass.
  EXPECT_NEAR(changes, trials * p, 4 * sd);
}

// One press arms the critical hit, a second takes it back, and a third does not arm it again. The
// window opens with ActivateCritButton and closes when the damage is dealt.
TEST_F(QuestBattleTest, TheCritButtonArmsOnceAWindow) {
  StartBattle(Node::kMinor, 0);
  struct Case {
    int presses;
    bool crit;
  } cases[] = {{0, false}, {1, true}, {2, false}, {3, false}};
  for (const Case& k : cases) {
    M().playerPower = 2;
    c->opponentHealth = 10;
    P().ActivateCritButton();
    EXPECT_TRUE(Obj("critButton").activeSelf());
    for (int i = 0; i < k.presses; ++i) E().Call(P(), "CritButton");
    P().DealDamage();
    EXPECT_FALSE(Obj("critButton").activeSelf());
    // With power 2 a plain hit takes 10 to 8, and a critical one counts double and takes it to 6.
    EXPECT_EQ(c->opponentHealth, k.crit ? 6 : 8) << k.presses;
    EXPECT_EQ(Obj("playerCrit").activeSelf(), k.crit) << k.presses;
    EXPECT_FALSE(P().criticalHit);
    EXPECT_FALSE(P().critButtonPressed);
    // The pop-up is hidden by hand, or the next case would find it still showing.
    Obj("playerCrit").SetActive(false);
  }
}

TEST_F(QuestBattleTest, TheOpponentsCritOddsGoByTheNodesKind) {
  struct Case {
    int type;
    double odds;
  } cases[] = {{Node::kMinor, 0.25}, {Node::kMajor, 0.5}};
  StartBattle(Node::kMinor, 1);
  for (const Case& k : cases) {
    node->nodeType = k.type;
    node->opponentPower = 1;
    const int rounds = 2000;
    int crits = 0;
    for (int i = 0; i < rounds; ++i) {
      // Health is refilled each round. With power 1 a plain hit leaves 99 and a critical one 98,
      // so the value alone tells them apart.
      M().playerCurrentHealth = 100;
      O().DealDamage();
      crits += M().playerCurrentHealth == 98;
    }
    const double sd = std::sqrt(rounds * k.odds * (1 - k.odds));
    // For the minor node this allows 500 give or take about 77, and for the major one 1000 give or
    // take about 89.
    EXPECT_NEAR(crits, rounds * k.odds, 4 * sd) << k.type;
  }
}

// The player's hit overshoots, 3 minus 5, and must stop at 0 instead of -2. The opponent's lands
// exactly on 0, which also counts as dead.
TEST_F(QuestBattleTest, HealthStopsAtZeroAndTheLabelsEndThere) {
  StartBattle(Node::kMinor, 0);
  M().playerCurrentHealth = 3;
  c->PlayerTakesDamage(5);
  EXPECT_EQ(M().playerCurrentHealth, 0);
  EXPECT_EQ(Text("playerHealthText"), "0");
  EXPECT_TRUE(P().dead);
  c->opponentHealth = 4;
  c->OpponentTakesDamage(4);
  EXPECT_EQ(c->opponentHealth, 0);
  EXPECT_EQ(Text("opponentHealthText"), "0");
  EXPECT_TRUE(O().dead);
}

// The first countdown is a whole number from 2 to 5. ResetTimer draws a real one between 3.9 and
// 5.9, sets a lead-in of 3 seconds before it and clears the opponent's choice.
TEST_F(QuestBattleTest, TheFirstCountdownIsWholeAndLaterOnesReal) {
  StartBattle(Node::kMinor, 0);
  auto& clock = *c->timer.get();
  const float first = clock.countdown;
  EXPECT_EQ(first, std::floor(first));
  EXPECT_GE(first, 2.f);
  EXPECT_LE(first, 5.f);
  clock.ResetTimer();
  EXPECT_FLOAT_EQ(clock.countdownToCountdown, 3.f);
  EXPECT_GE(clock.countdown, 3.9f);
  EXPECT_LE(clock.countdown, 5.9f);
  EXPECT_FALSE(clock.opponentAttackSelected);
}

TEST_F(QuestBattleTest, ABattleServingAnotherNodeStartsClean) {
  StartBattle(Node::kMinor, 0);
  c->gameOverScreen->SetActive(true);
  // Hiding and showing the object is what starts the battle anew. The fighters and the climate are
  // drawn again, and exactly one of each may be active afterwards.
  Obj("battle").SetActive(false);
  Obj("battle").SetActive(true);
  int players = 0, opponents = 0, climates = 0;
  for (auto& o : c->playerCharacters) players += o->activeSelf();
  for (auto& o : c->opponentCharacters) opponents += o->activeSelf();
  for (auto& o : c->climates) climates += o->activeSelf();
  EXPECT_EQ(players, 1);
  EXPECT_EQ(opponents, 1);
  EXPECT_EQ(climates, 1);
  EXPECT_FALSE(c->gameOverScreen->activeSelf());
  // The player enters a battle with the mid attack already chosen.
  EXPECT_TRUE(P().attackMid);
}

TEST_F(QuestBattleTest, TheSameFightersShownAgainByANodesStepForgetTheLastBattle) {
  StartBattle(Node::kMajor, 2);
  // The next battle draws the same two fighters.
  c->playerCharacters = {&P().gameObject()};
  c->opponentCharacters = {&O().gameObject()};
  // The last battle ends with everything a battle can leave behind: the
  // opponent fallen, a change of mind pending, the clock on its last band,
  // a critical hit armed and every pop-up shown.
  O().dead = true;
  O().idleLow = true;
  O().attackLow = true;
  O().justHit = true;
  O().Invoke("SelectAttack", 1.0f);
  P().criticalHit = P().critButtonPressed = true;
  for (const char* shown : {"critButton", "playerCrit", "opponentCrit", "pauseScreen", "gameOverScreen"})
    Obj(shown).SetActive(true);
  // The animator needs a few frames to reach "Die", which gives the restart a state to undo.
  Frames(3);
  ASSERT_EQ(O().anim->CurrentStateName(), "Die");
  c->timer->countdown = 0.5f;
  // A negative lead-in means it is over, so the clock is in its countdown, and half a second left
  // puts it in the band of "timerGo".
  c->timer->countdownToCountdown = -1;
  Frames(1);
  ASSERT_TRUE(c->timer->anim->GetBool("timerGo"));
  Obj("battle").SetActive(false);

  // The node's swipe step shows the battle from a scheduled call, after the
  // frame's every-frame steps: the animators move before the fighters'.
  Current(*node, {&Obj("swipeStep"), &Obj("battle")});
  Obj("swipeStep").SetActive(true);
  for (int i = 0; i < 120 && !Obj("battle").activeInHierarchy(); ++i) Frames(1);
  ASSERT_TRUE(Obj("battle").activeInHierarchy());
  // This is checked in the very frame the battle appears, so a fighter still in its old state
  // would be caught.
  EXPECT_EQ(O().anim->CurrentStateName(), "Intro");
  EXPECT_EQ(P().anim->CurrentStateName(), "Intro");
  EXPECT_FALSE(O().anim->GetBool("dead"));
  EXPECT_FALSE(c->timer->anim->GetBool("timerGo"));
  EXPECT_TRUE(c->timer->anim->GetBool("timer00"));
  EXPECT_FALSE(O().dead || O().justHit || O().changedAttack);
  EXPECT_FALSE(O().idleLow || O().attackLow);
  EXPECT_FALSE(P().criticalHit || P().critButtonPressed);
  for (const char* hidden : {"critButton", "playerCrit", "opponentCrit", "pauseScreen", "gameOverScreen"})
    EXPECT_FALSE(Obj(hidden).activeSelf()) << hidden;
  EXPECT_EQ(c->opponentHealth, node->opponentHealth);
  // Within the lead-in the opponent stands in its guard and has chosen
  // nothing: the last battle's change of mind went with it.
  Run(2.0f);
  EXPECT_EQ(O().anim->CurrentStateName(), "Ready");
  EXPECT_FALSE(O().attackHigh || O().attackMid || O().attackLow);
  EXPECT_FALSE(O().idleHigh || O().idleMid || O().idleLow);
}

}  // namespace

namespace {

// The height that beats `h`, and the one `h` beats.
Height Beating(Height h) {
  // For high this gives mid. Each height is beaten by one other, so the fallback after the loop is
  // not reached.
  for (Height x : kHeights)
    if (duel::Beats(x, h)) return x;
  return h;
}
// For high this gives low: the height that loses to `h`, not the one that wins. A player answering
// with it loses the round.
Height BeatenBy(Height h) {
  for (Height x : kHeights)
    if (duel::Beats(h, x)) return x;
  return h;
}

constexpr const char* kAttackOps[3] = {"AttackHigh", "AttackMid", "AttackLow"};

// Reaches the battle over the map, through the node's own steps, so that wins, unlocked nodes and
// the run's count take their real course.
class QuestRunTest : public QuestTest {
 protected:
  // Walks the token into `name` as a player would, its content only the
  // swipe and the battle, and waits until the battle shows.
  void FightAt(const std::string& name, int health, int power) {
    quest::Node& n = NodeAt(name);
    n.customNode = true;
    n.nodeType = Node::kMinor;
    n.opponentDifficulty = 0;
    // Health, power and steps are written after the reset, so they stand whatever it puts there.
    // The kind and style are set before it.
    n.ResetNode();
    n.opponentHealth = health;
    n.opponentPower = power;
    n.steps = {&Obj("swipeStep"), &Obj("battle")};
    n.numberOfSteps = 2;
    // A node further on is only selectable once the one before it has been won.
    ASSERT_TRUE(n.selectable) << name;
    n.UpdatePlayerPosition();
    for (int i = 0; i < 600 && !Obj("battle").activeInHierarchy(); ++i) Frames(1);
    ASSERT_TRUE(Obj("battle").activeInHierarchy()) << name;
    Run(0.2f);
  }
  // Usable only once a battle has been shown, since the instance is followed unchecked.
  quest::QuestBattleController& C() { return *quest::QuestBattleController::instance.get(E()); }
  // Plays frames; once the opponent has chosen, the player answers with
  // `answer` of its attack. Stops when the battle ends or a round resolves
  // and its exchange is over.
  void PlayRound(Height (*answer)(Height)) {
    // The answer is given again every frame until the round resolves, so it still fits if the
    // opponent changes its attack meanwhile. The frame limit keeps a round that never ends from
    // hanging the test.
    auto& timer = *Obj("timer").GetComponent<quest::QuestBattleTimer>();
    for (int i = 0; i < 1200 && Obj("battle").activeInHierarchy(); ++i) {
      auto* o = C().opponent.get();
      if (o && timer.opponentAttackSelected && !timer.roundResultsTriggered) {
        for (Height h : kHeights)
          if (o->Attacking(h)) E().Call(*C().player.get(), kAttackOps[static_cast<int>(answer(h))]);
      }
      // The flag is read before the frame and again after it. Its fall from true to false marks
      // the end of the exchange, where merely seeing it false could also mean that the round had
      // not resolved yet.
      const bool resolved = timer.roundResultsTriggered;
      Frames(1);
      if (resolved && !timer.roundResultsTriggered) return;  // the next round began
    }
  }
};

TEST_F(QuestRunTest, TheSameOpponentDrawnAgainFightsItsNextBattleFromItsStance) {
  Open();
  // Every battle draws the one opponent.
  Obj("battle").GetComponent<quest::QuestBattleController>()->opponentCharacters.resize(1);
  const std::string map = ActiveMap();
  // One point of health makes the first round won also the last, and that win opens the next node.
  FightAt(map + "Node01", 1, 1);
  PlayRound(Beating);
  // PlayRound can return while the battle is still showing, so this waits for it to close.
  for (int i = 0; i < 600 && Obj("battle").activeInHierarchy(); ++i) Frames(1);
  ASSERT_FALSE(Obj("battle").activeInHierarchy());
  ASSERT_EQ(M().questOpponentsDefeated, 1);
  quest::Node* next = NodeAt(map + "Node01").nextNodes.front().get();
  ASSERT_NE(next, nullptr);
  // Fifty points keep the opponent standing through the round, and the player then loses it on
  // purpose. An opponent that fights properly again takes health from the player and keeps all of
  // its own.
  FightAt(next->gameObject().name(), 50, 2);
  const int before = M().playerCurrentHealth;
  PlayRound(BeatenBy);
  EXPECT_TRUE(Obj("battle").activeInHierarchy());
  EXPECT_LT(M().playerCurrentHealth, before);
  EXPECT_EQ(C().opponentHealth, 50);
  EXPECT_EQ(M().questOpponentsDefeated, 1);
  EXPECT_FALSE(next->playerWon);
}

}  // namespace

namespace {

// The game-over card tells how far the run went, before the run's count is cleared.
TEST_F(QuestBattleTest, TheGameOverCardTellsHowFarTheRunWent) {
  StartBattle(Node::kMinor, 0);
  M().currentMap = 3;
  M().questOpponentsDefeated = 11;
  M().playerLevel = 6;
  // EndBattle has to fill in the card before it resets the run: the label shows 11 while the count
  // itself is already 0.
  P().EndBattle();
  EXPECT_TRUE(Obj("gameOverScreen").activeSelf());
  EXPECT_EQ(Text("runMapText"), "3");
  EXPECT_EQ(Text("runDefeatedText"), "11");
  EXPECT_EQ(Text("runLevelText"), "6");
  EXPECT_EQ(M().questOpponentsDefeated, 0);
}

}  // namespace
