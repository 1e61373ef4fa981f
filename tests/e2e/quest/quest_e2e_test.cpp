// The quest through the headless driver on a fresh data folder: the rules a
// player meets, the saves and resumes, and the quest statistic on a real
// duel-backend.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quest_e2e_support.h"
#include "server/backend_process.h"

namespace {

using quest_e2e::Answers;
using quest_e2e::Has;
using quest_e2e::IntoFight;
using quest_e2e::Joined;
using quest_e2e::kNoBackend;
using quest_e2e::StoredOnFirstMap;
using testing_support::RunScript;
using testing_support::ScriptResult;
using testing_support::TempDir;

// Gives a test its own data folder and runs driver scripts on it. The folder lives as long as the
// test, so a second Play in the same test opens what the first one saved, and the resume tests
// rest on that. Answers come back as plain lines in the order of the script's print commands; the
// tests read them by index, so a print added to a script shifts those after it and changes the
// expected count.
class QuestE2E : public ::testing::Test {
 protected:
  // Appends the closing quit itself, so a script must end in a newline or its last command would
  // run into it. The seed is fixed unless the caller passes another.
  ScriptResult Play(const std::string& script, const std::string& seed = "5") {
    return RunScript(script + "quit\n", {"--data", data.path().string(), "--seed", seed, "--backend", kNoBackend});
  }
  TempDir data;
};

TEST_F(QuestE2E, TheWorkedExampleOnTheFirstAndThirdMaps) {
  const std::string node = "Node@map1Node03";
  std::string script = StoredOnFirstMap() + "scene Quest\nframes 20\n";
  // Both passes use the same node, and ResetNode overwrites the opponent's health and power, so
  // the two are put back to 1 before the second map. Four answers come per map: 0 to 3 for map 1,
  // 4 to 7 for map 3.
  for (int map : {1, 3}) {
    script += "set QuestModeManager currentMap " + std::to_string(map) + "\nset " + node + " customNode true\nset " +
              node + " nodeType 0\nset " + node + " nodeLevel 2\nset " + node + " opponentHealth 1\nset " + node +
              " opponentPower 1\ncall " + node + " ResetNode\nprint field " + node + " opponentLevel\nprint field " +
              node + " opponentHealth\nprint field " + node + " opponentPower\nprint field " + node + " expToGive\n";
  }
  const auto a = Answers(Play(script));
  ASSERT_EQ(a.size(), 8u) << Joined(a);
  EXPECT_EQ(a[0], "3");
  // An opponent of level L has L - 1 points on top of the base 1 + 1: level 3 gives 2 + 2 = 4. How
  // the points split between health and power is left open, so the sum is checked, and then that
  // neither fell below its base.
  EXPECT_EQ(std::stoi(a[1]) + std::stoi(a[2]), 4);
  EXPECT_GE(std::stoi(a[1]), 1);
  EXPECT_GE(std::stoi(a[2]), 1);
  EXPECT_EQ(a[3], "5");
  EXPECT_EQ(a[4], "12");
  // Level 12 by the same count: 1 + 1 + 11 = 13.
  EXPECT_EQ(std::stoi(a[5]) + std::stoi(a[6]), 13);
  EXPECT_EQ(a[7], "15");
}

TEST_F(QuestE2E, TwoRestsAMapAndEntriesOnlyFromTheStart) {
  std::string script = StoredOnFirstMap() + "scene Quest\nframes 20\nset QuestModeManager numberOfLevelNodes 2\n";
  // With numberOfLevelNodes already at 2, thirty fresh draws of the node's type must not give 2,
  // the rest. A single draw would prove little, since it could miss the rest by chance.
  for (int i = 0; i < 30; ++i) script += "call Node@map1Node03 ResetNode\nprint field Node@map1Node03 nodeType\n";
  script +=
      "print field Node@map1Node01 selectable\nprint field Node@map1Node02 selectable\n"
      "print field Node@map1Node04 selectable\n"
      "set Node@map1Node01 customNode true\nset Node@map1Node01 nodeType 0\ncall Node@map1Node01 ResetNode\n"
      "tap map1Node04\nprint field QuestModeManager loadingIn\ntap map1Node01\nprint field Node@map1Node02 selectable\n"
      "until active battle 5\nprint field Node@map1Node02 selectable\nprint field Node@map1Node01 selectable\n";
  const auto a = Answers(Play(script));
  ASSERT_EQ(a.size(), 30u + 7u) << Joined(a);
  for (int i = 0; i < 30; ++i) EXPECT_NE(a[static_cast<std::size_t>(i)], "2") << i;
  // In order: the entry nodes 01 and 02 are open and 04 is not; the tap on the closed 04 starts no
  // move, so loadingIn stays false; after the tap on 01 its sibling 02 is still open, and once the
  // battle is up both 02 and 01 are closed.
  const std::vector<std::string> rest(a.begin() + 30, a.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"true", "true", "false", "false", "true", "false", "false"}))
      << Joined(rest);
}

// The order here is shared: PrintTriggers asks in it and SetTrigger turns an answer's offset back
// into a name through it. Both also count on there being nine names.
const char* kTriggers[9] = {"drawhigh", "drawmid",    "drawlow",   "hithigh",  "hitmid",
                            "hitlow",   "attackhigh", "attackmid", "attacklow"};

// Every exchange trigger of the fighter a side shows.
std::string PrintTriggers(const char* side) {
  std::string s;
  for (const char* t : kTriggers) s += std::string("print param ") + side + " " + t + "\n";
  return s;
}

// The one trigger set among nine answers, or what went wrong.
std::string SetTrigger(const std::vector<std::string>& a, std::size_t from) {
  // The caller must make sure nine answers follow `from`, as nothing is checked here. "none" and
  // "two" match no trigger name, so a missing or doubled trigger fails the caller's comparison and
  // shows up in its message.
  std::string found;
  for (std::size_t i = 0; i < 9; ++i) {
    if (a[from + i] != "true") continue;
    if (!found.empty()) return "two";
    found = kTriggers[i];
  }
  return found.empty() ? "none" : found;
}

// The same two settings that IntoFight ends with. They are sent again after an exchange has had
// time to play out, so that the next one also starts with the clock held.
const std::string kHoldClock =
    "set QuestBattleTimer countdownToCountdown 100000\nset QuestBattleTimer opponentAttackSelected true\n";

TEST_F(QuestE2E, TheNineExchangesTriggerBothFighters) {
  // High beats Low, Mid beats High and Low beats Mid; equal heights draw. The winner shows its
  // attack trigger and the loser its hit trigger, both named after the fighter's own height: High
  // against Low gives attackhigh and hitlow. `struck` is true in the three rows the player wins.
  struct Row {
    const char *mine, *theirs, *playerTrigger, *opponentTrigger;
    bool struck;
  } rows[] = {
      {"High", "High", "drawhigh", "drawhigh", false}, {"High", "Mid", "hithigh", "attackmid", false},
      {"High", "Low", "attackhigh", "hitlow", true},   {"Mid", "High", "attackmid", "hithigh", true},
      {"Mid", "Mid", "drawmid", "drawmid", false},     {"Mid", "Low", "hitmid", "attacklow", false},
      {"Low", "High", "hitlow", "attackhigh", false},  {"Low", "Mid", "attacklow", "hitmid", true},
      {"Low", "Low", "drawlow", "drawlow", false},
  };
  // Health far beyond what nine exchanges can take, so that no blow ends the battle before the
  // last row.
  std::string script =
      StoredOnFirstMap() + IntoFight("map1Node01") +
      "set QuestBattleController opponentHealth 100000\nset QuestModeManager playerCurrentHealth 100000\n";
  // RoundResult is called directly because the held clock resolves no round. justHit is cleared by
  // hand, or a row the player wins would still read as struck in the next one. The two seconds let
  // the triggers go out; one left over would make SetTrigger answer "two".
  for (const Row& r : rows) {
    script += std::string("call QuestBattlePlayer Attack") + r.mine + "\ncall QuestBattleOpponent Attack" + r.theirs +
              "\ncall QuestBattleController RoundResult\nprint field QuestBattleOpponent justHit\n" +
              PrintTriggers("QuestBattlePlayer") + PrintTriggers("QuestBattleOpponent") +
              "set QuestBattleOpponent justHit false\nwait 2\n" + kHoldClock;
  }
  const auto a = Answers(Play(script));
  // Nineteen answers a row: justHit, nine triggers of the player, nine of the opponent. Row i
  // therefore starts at i * 19, with the player's triggers from +1 and the opponent's from +10.
  ASSERT_EQ(a.size(), 9u * 19u) << Joined(a);
  for (std::size_t i = 0; i < 9; ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(a[i * 19], r.struck ? "true" : "false") << r.mine << r.theirs;
    EXPECT_EQ(SetTrigger(a, i * 19 + 1), r.playerTrigger) << r.mine << r.theirs;
    EXPECT_EQ(SetTrigger(a, i * 19 + 10), r.opponentTrigger) << r.mine << r.theirs;
  }
}

// The opponent's attack and stance as two letters of h, m, l.
std::string PrintPick() {
  // Low is not asked for: PickAt takes it as the height when neither high nor mid is true.
  return "print field QuestBattleOpponent attackHigh\nprint field QuestBattleOpponent attackMid\n"
         "print field QuestBattleOpponent idleHigh\nprint field QuestBattleOpponent idleMid\n";
}
std::string PickAt(const std::vector<std::string>& a, std::size_t i) {
  // Reads a pair of answers, high at j and mid at j + 1. The attack pair comes first and the
  // stance pair two further on, so false, true, true, false reads "mh": attack mid, stance high.
  auto h = [&](std::size_t j) { return a[j] == "true" ? 'h' : a[j + 1] == "true" ? 'm' : 'l'; };
  return {h(i), h(i + 2)};
}

TEST_F(QuestE2E, ThePickersTablesAndTheAdaptiveCounter) {
  std::string script = StoredOnFirstMap() + IntoFight("map1Node01", 1, 2);
  const char* ops[3] = {"RandomAttackWithMatchingIdle", "RandomTrickyAttack", "CounterAttack"};
  for (const char* op : ops) {
    for (int i = 0; i < 12; ++i) script += std::string("call QuestBattleOpponent ") + op + "\n" + PrintPick();
  }
  // A struck adaptive opponent counters, whatever its trick, and forgets the blow.
  script +=
      "set QuestBattleOpponent justHit true\nset QuestBattleOpponent changedAttack true\n"
      "call QuestBattleOpponent SelectAttack\n" +
      PrintPick() + "print field QuestBattleOpponent justHit\n";
  const auto a = Answers(Play(script));
  ASSERT_EQ(a.size(), 3u * 12u * 4u + 5u) << Joined(a);
  // Attack first, stance second. In the first table the two match; in the second the attack loses
  // to the height shown ("hm": Mid beats High); in the third it beats the height shown ("hl": High
  // beats Low).
  const std::set<std::string> tables[3] = {{"hh", "mm", "ll"}, {"hm", "ml", "lh"}, {"hl", "mh", "lm"}};
  for (std::size_t t = 0; t < 3; ++t) {
    // Twelve draws need not show all three picks of a table, so two different ones are enough to
    // rule out a picker stuck on one. Pick i of table t starts at answer (t * 12 + i) * 4.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < 12; ++i) seen.insert(PickAt(a, (t * 12 + i) * 4));
    for (const auto& pick : seen) EXPECT_TRUE(tables[t].count(pick)) << ops[t] << " " << pick;
    EXPECT_GE(seen.size(), 2u) << ops[t];
  }
  // The struck opponent's pick follows the 36 earlier ones, at answer 144, and must come from the
  // counter table although changedAttack was set. The justHit flag after it is the last answer,
  // 148.
  EXPECT_TRUE(tables[2].count(PickAt(a, 3 * 12 * 4))) << PickAt(a, 3 * 12 * 4);
  EXPECT_EQ(a.back(), "false");
}

TEST_F(QuestE2E, AChangeOfMindComesHalfASecondToASecondAndAHalfLaterAndEndsHonest) {
  // Tries until the one-in-four change comes, then watches the second pick.
  std::string script = StoredOnFirstMap() + IntoFight("map1Node01", 1, 2);
  // Once SelectAttack has run, the pick is overwritten with attack high, stance low. No honest
  // pick looks like that, so a later honest one proves that a second pick happened. The looks come
  // at 0.45 s and 1.55 s, just outside the window of 0.5 to 1.5 s, so a pending change is over
  // before the next try begins.
  for (int i = 0; i < 24; ++i) {
    script +=
        "set QuestBattleOpponent tricky true\nset QuestBattleOpponent changedAttack false\n"
        "call QuestBattleOpponent SelectAttack\nprint field QuestBattleOpponent changedAttack\n"
        "call QuestBattleOpponent IdleLow\ncall QuestBattleOpponent AttackHigh\nwait 0.45\n" +
        PrintPick() + "wait 1.1\n" + PrintPick();
  }
  const auto a = Answers(Play(script));
  ASSERT_EQ(a.size(), 24u * 9u) << Joined(a);
  int changes = 0;
  for (std::size_t i = 0; i < 24; ++i) {
    // Nine answers a try: the changedAttack flag, the four of the early look from +1, the four of
    // the late look from +5.
    const std::size_t at = i * 9;
    if (a[at] != "true") {
      EXPECT_EQ(PickAt(a, at + 5), "hl");  // no second pick
      continue;
    }
    ++changes;
    EXPECT_EQ(PickAt(a, at + 1), "hl") << "the second pick came before 0.5 s";
    const std::string later = PickAt(a, at + 5);
    EXPECT_EQ(later[0], later[1]) << "the second pick is honest: " << later;
  }
  // At one in four, 24 tries give 6 changes on average with a deviation of about 2.1, so 16 leaves
  // wide room above. No change at all has a chance of about 0.1 percent.
  EXPECT_GE(changes, 1);
  EXPECT_LE(changes, 16);
}

TEST_F(QuestE2E, TheCritButtonArmsOnceAWindowAndTheOpponentsOddsGoByKind) {
  std::string script =
      StoredOnFirstMap(20, 3) + IntoFight("map1Node01") + "set QuestBattleController opponentHealth 1000\n";
  // Power is 3, so a plain blow takes 3 and an armed one 6: 1000, 997, 991, 988, 985.
  // ActivateCritButton opens a new window before each blow, and the button must be gone after the
  // blow whether it was pressed or not.
  for (int presses : {0, 1, 2, 3}) {
    script += "call QuestBattlePlayer ActivateCritButton\n";
    for (int i = 0; i < presses; ++i) script += "tap critButton\n";
    script +=
        "call QuestBattlePlayer DealDamage\nprint field QuestBattleController opponentHealth\nprint active "
        "critButton\n";
  }
  const int rounds = 400;
  for (int type : {0, 1}) {
    script += "set Node@map1Node01 nodeType " + std::to_string(type) +
              "\nset Node@map1Node01 opponentPower 1\nset QuestModeManager playerCurrentHealth 100000\n";
    // With power 1 a plain blow costs 1 and a critical one 2, so 400 blows take at most 800 of the
    // 100000 health and the player never falls.
    for (int i = 0; i < rounds; ++i) script += "call QuestBattleOpponent DealDamage\n";
    script += "print field QuestModeManager playerCurrentHealth\n";
  }
  const auto a = Answers(Play(script));
  ASSERT_EQ(a.size(), 10u) << Joined(a);
  EXPECT_EQ(a[0], "997");  // plain
  EXPECT_EQ(a[2], "991");  // armed: double
  EXPECT_EQ(a[4], "988");  // disarmed by the second press
  EXPECT_EQ(a[6], "985");  // and not re-armed by a third
  for (int i : {1, 3, 5, 7}) EXPECT_EQ(a[static_cast<std::size_t>(i)], "false");
  const double odds[2] = {0.25, 0.5};
  for (int k = 0; k < 2; ++k) {
    // What was lost beyond one point a blow is the number of crits: 99500 left means 500 - 400 =
    // 100.
    const int crits = 100000 - std::stoi(a[8 + static_cast<std::size_t>(k)]) - rounds;
    const double sd = std::sqrt(rounds * odds[k] * (1 - odds[k]));
    // Four standard deviations: for odds of 0.25 about 100 ± 35 crits, for 0.5 it is 200 ± 40. The
    // two ranges do not overlap, so mixed-up node kinds would fail.
    EXPECT_NEAR(crits, rounds * odds[k], 4 * sd) << "node kind " << k;
  }
}

TEST_F(QuestE2E, HealthStopsAtZeroAndDefeatEndsTheRun) {
  // A blow of at least 50 against 2 health must leave 0, not a negative number. The keys are read
  // after the main menu is reached, when the lost run has been cleared: no quest to resume, and
  // the 4 defeated opponents back to 0.
  const std::string script = StoredOnFirstMap(2) + "key QuestOpponentsDefeated 4\n" + IntoFight("map1Node01") +
                             "set Node@map1Node01 opponentPower 50\ncall QuestBattleOpponent DealDamage\n"
                             "print field QuestModeManager playerCurrentHealth\nprint text playerHealthText\n"
                             "print field QuestBattlePlayer dead\nuntil active gameOverScreen 5\n"
                             "until scene MainMenu 3\nprint key QuestResume\nprint key QuestOpponentsDefeated\n"
                             "print key SavedNodeComplete\nprint key PlayerLevel\n";
  const auto a = Answers(Play(script));
  EXPECT_EQ(a, (std::vector<std::string>{"0", "0", "true", "0", "0", "0", "1"})) << Joined(a);
}

TEST_F(QuestE2E, ThePayoutsTimingLevelUpsAndEachReward) {
  // The last three fields are what the player holds after the reward, starting from 5 of 20 health
  // and power 2. Starting well below the maximum tells a full heal apart from the one extra point
  // of plusHealthButton.
  struct Case {
    const char *button, *health, *maxHealth, *power;
  } cases[] = {
      {"healButton", "20", "20", "2"}, {"plusHealthButton", "6", "21", "2"}, {"plusPowButton", "5", "20", "3"}};
  for (const Case& k : cases) {
    // A folder per case, since the count of defeated opponents is saved there and StoredOnFirstMap
    // does not reset it; in a shared folder the second case would not end on 1.
    TempDir fresh;
    // Level 1 with 3 of 4: a minor first-map node of level 1 pays 4, a level and 3 over.
    const std::string script =
        StoredOnFirstMap(5, 2, 1, 3) + IntoFight("map1Node01") + "set Node@map1Node01 nodeLevel 1\n" +
        "set Node@map1Node01 expToGive 4\nset QuestBattleController opponentHealth 1\ncall QuestBattlePlayer "
        "DealDamage\n"
        "until active postBattle 4\nwait 0.9\nprint field QuestModeManager currentEXP\nwait 0.15\n"
        "print field QuestModeManager currentEXP\nprint field QuestModeManager playerLevel\n"
        "print field QuestModeManager expNeeded\nprint active levelUpText\nwait 0.4\nprint field Node@map1Node01 "
        "expToGive\n"
        "print field QuestModeManager currentEXP\nprint active levelUpScreen\nwait 1.2\nprint active levelUpScreen\n"
        "tap " +
        std::string(k.button) +
        "\nprint field QuestModeManager playerCurrentHealth\n"
        "print field QuestModeManager playerMaxHealth\nprint field QuestModeManager playerPower\n"
        "print field Node@map1Node01 completed\nprint key PlayerLevel\nprint key QuestOpponentsDefeated\n";
    const auto a = Answers(RunScript(script + "quit\n", {"--data", fresh.path().string(), "--backend", kNoBackend}));
    // Counted from the postBattle screen: at 0.9 s the experience is still 3; by 1.05 s the level
    // is 2, with 0 of 2 * 2 + 2 = 6; by 1.45 s the remaining 3 are paid in and the reward screen
    // is still closed; at 2.65 s it is open. Then come the reward's three values, the completed
    // node and the saved keys.
    const std::vector<std::string> expected = {"3",    "0",      "2",         "6",     "true", "0", "3", "false",
                                               "true", k.health, k.maxHealth, k.power, "true", "2", "1"};
    EXPECT_EQ(a, expected) << k.button << Joined(a);
  }
}

TEST_F(QuestE2E, TheMapCycleRefillsOnceEveryMapWasPlayed) {
  std::string script = "scene Quest\nframes 20\n";
  for (int i = 0; i < 4; ++i) {
    script += "print field QuestModeManager currentMapID\ncall QuestModeManager SelectNewMap\nframes 20\n";
  }
  script += "print field QuestModeManager currentMap\nprint key SavedCurrentMapID\n";
  const auto a = Answers(Play(script));
  ASSERT_EQ(a.size(), 6u) << Joined(a);
  // Three maps in a cycle, each once; the fourth is drawn from all three again.
  EXPECT_EQ(std::set<std::string>(a.begin(), a.begin() + 3).size(), 3u) << Joined(a);
  // The map counter starts at 1 and four calls of SelectNewMap bring it to 5. It keeps counting,
  // while the map's id comes from a cycle of three.
  EXPECT_EQ(a[4], "5");
}

TEST_F(QuestE2E, TheBotPlaysAFreshQuest) {
  const auto a =
      Answers(Play("scene Quest\nbot on\nwait 90\nprint field QuestModeManager questOpponentsDefeated\n"
                   "print key QuestResume\nprint key SavedNodeComplete\n"));
  ASSERT_EQ(a.size(), 3u) << Joined(a);
  // A floor and not an exact count, so that the bot may take another path without breaking the
  // test.
  EXPECT_GE(std::stoi(a[0]), 2) << Joined(a);
  EXPECT_EQ(a[1], "1");
}

// The map's guide comes on the first visit only, across runs of the game.
TEST_F(QuestE2E, TheMapGuideComesOnTheFirstVisitOnly) {
  // A rest is used because it completes without a battle. The second run sends no keys, so that
  // the guide stays away there can come only from what the first run left in the data folder.
  auto a = Answers(Play(StoredOnFirstMap() +
                        "scene Quest\nframes 20\nprint active questGuide\nset Node@map1Node01 customNode true\n"
                        "set Node@map1Node01 nodeType 2\ncall Node@map1Node01 ResetNode\ntap map1Node01\n"
                        "until field Node@map1Node01 completed true 5\nprint active questGuide\n"));
  EXPECT_EQ(a, (std::vector<std::string>{"true", "false"})) << Joined(a);
  a = Answers(Play("scene Quest\nframes 20\nprint active questGuide\n"));
  EXPECT_EQ(a, (std::vector<std::string>{"false"})) << Joined(a);
}

// A node completed, the game ended, and opened again on the same data folder.
TEST_F(QuestE2E, ResumesFromAFightARestAndABoss) {
  // A fight: won, paid, then the second run stands on it with its successors open.
  Answers(Play(StoredOnFirstMap() + IntoFight("map1Node01") +
               "set Node@map1Node01 expToGive 0\nset QuestBattleController opponentHealth 1\n"
               "call QuestBattlePlayer DealDamage\nuntil field Node@map1Node01 completed true 8\n"));
  auto a =
      Answers(Play("scene Quest\nframes 30\nprint field QuestModeManager loadingIn\n"
                   "print field Node@map1Node03 selectable\nprint field Node@map1Node04 selectable\n"
                   "print field Node@map1Node02 selectable\nprint field Node@map1Node01 completed\n"
                   "print field QuestModeManager questOpponentsDefeated\nprint active map1\n"));
  // The resume restores the place, not the node's own flag: map1Node01 reads as not completed, yet
  // its successors 03 and 04 are open and its sibling 02 is closed.
  EXPECT_EQ(a, (std::vector<std::string>{"false", "true", "true", "false", "false", "1", "true"})) << Joined(a);

  // A rest: healed and saved at once.
  Answers(
      Play("scene Quest\nframes 30\nset QuestModeManager playerCurrentHealth 3\n"
           "set Node@map1Node04 customNode true\nset Node@map1Node04 nodeType 2\ncall Node@map1Node04 ResetNode\n"
           "tap map1Node04\nuntil field Node@map1Node04 completed true 4\n"));
  a =
      Answers(Play("scene Quest\nframes 30\nprint field QuestModeManager playerCurrentHealth\n"
                   "print field Node@map1Node06 selectable\nprint field Node@map1Node07 selectable\n"));
  EXPECT_EQ(a, (std::vector<std::string>{"20", "true", "true"})) << Joined(a);

  // A boss: its node stands before it (keys as a save on map1Node07 leaves them); the save after it
  // is the new map's starting point, and the quest opens there.
  Answers(
      Play("key PlayerPositionX 880.0\nkey PlayerPositionY 490.0\nscene Quest\nframes 30\n"
           "set Node@map1Node08 expToGive 0\ntap map1Node08\nuntil active battle 8\nframes 8\n"
           "set QuestBattleController opponentHealth 1\ncall QuestBattlePlayer DealDamage\n"
           "until field Node@map1Node08 completed true 10\n"));
  a =
      Answers(Play("scene Quest\nframes 30\nprint field QuestModeManager currentMap\n"
                   "print field QuestModeManager currentMapID\nprint active map1\n"
                   "print field Node@map2Node01 selectable\nprint field Node@map3Node01 selectable\n"));
  ASSERT_EQ(a.size(), 5u) << Joined(a);
  EXPECT_EQ(a[0], "2");
  // Any map but the first may follow, so the id decides which entry node to look at: ids count
  // from 0, so 1 means map2 and its node is a[3], and 2 means map3 and a[4].
  EXPECT_NE(a[1], "0");
  EXPECT_EQ(a[2], "false");
  EXPECT_EQ(a[1] == "1" ? a[3] : a[4], "true") << Joined(a);
}

}  // namespace

namespace {

// The quest statistic on a real duel-backend: logged in and named at mode
// select, a won node reports the opponents defeated, and the quest board shows it.
TEST(QuestBackendE2E, ACompletedNodeReportsOpponentsDefeatedToTheQuestBoard) {
  if (std::string_view(DUEL_BACKEND_BIN).empty()) GTEST_SKIP() << "built without duel-backend";
  // The folders are declared before the backend and so are destroyed after it; its database's
  // folder outlasts the backend object.
  TempDir serverData, gameData;
  server_test::BackendProcess backend({"--database", (serverData.path() / "db.sqlite3").string()});
  std::string fight = IntoFight("map1Node01");
  // Cuts through the first newline, which works only while "scene Quest" is the first line
  // IntoFight writes.
  fight = fight.substr(fight.find('\n') + 1);  // the quest is reached through mode select
  const std::string script = StoredOnFirstMap() +
                             "realtime on\nreachability lan\nscene ModeSelect\nframes 1\ntap questButton\n"
                             "until active nameWindow 5\ninput nameInput Wanderer\ntap submitNameButton\n"
                             "until scene Quest 5\n" +
                             fight +
                             "set Node@map1Node01 expToGive 0\nset QuestBattleController opponentHealth 1\n"
                             "call QuestBattlePlayer DealDamage\nuntil field Node@map1Node01 completed true 10\n"
                             "wait 1\nprint log\nscene QuestLeaderboard\nuntil active row 10\nprint text rank\n"
                             "print text value\nwait 1\nprint log\nquit\n";
  const auto r = RunScript(
      script, {"--data", gameData.path().string(), "--backend", "http://127.0.0.1:" + std::to_string(backend.port())});
  EXPECT_EQ(r.exitCode, 0) << Joined(r.lines);
  // The log prints a varying number of lines, so the answers are searched by whole line here and
  // not by index. The text must match the game's log message letter for letter, spelling included.
  EXPECT_TRUE(Has(r, "Successfull leaderboard sent")) << Joined(r.lines);
  EXPECT_TRUE(Has(r, "1")) << Joined(r.lines);
  // The board's log line of the player's row: position 0 and the value 1.
  const bool row = std::any_of(r.lines.begin(), r.lines.end(),
                               [](const std::string& l) { return l.starts_with("0 ") && l.ends_with(" 1"); });
  EXPECT_TRUE(row) << Joined(r.lines);
}

}  // namespace
