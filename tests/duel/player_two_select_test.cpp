#include "duel/player_two_select.h"

#include <gtest/gtest.h>

#include <map>

#include "duel_fixture.h"

namespace {

const char* kOpponents[5] = {"p2Hitori", "p2Ibara", "p2Mai", "p2Nagatomo", "p2Dummy"};

class OpponentChoiceTest : public duel_testing::DuelTest {
 protected:
  // Which opponent stands in the arena (0: none, 1-5 by character code).
  int Opponent() {
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
      if (Shown(kOpponents[i])) {
        EXPECT_EQ(shown, 0) << "two opponents";
        shown = i + 1;
      }
    }
    return shown;
  }
  void Unlock(int characters) {
    const char* keys[3] = {"ibaraUnlocked", "maiUnlocked", "nagatomoUnlocked"};
    for (int i = 0; i < characters; ++i) settings.SetInt(keys[i], 1);
  }
};

TEST_F(OpponentChoiceTest, TheFirstTwoMatchesMeetARandomUnlockedCharacter) {
  struct Case {
    int unlocked;  // how many of Ibara, Mai, Nagatomo
    int difficulty;
    int choices;  // the first n characters come up
  };
  const Case cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {3, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unlocked * 10 + c.difficulty);
    Unlock(c.unlocked);
    std::map<int, int> seen;
    for (int match = 0; match < 120; ++match) {
      PlaceManagers();
      GM().Start();  // the unlock keys as a fresh start reads them
      GM().wins = match % 2;
      settings.SetInt("resumeP2Character", 0);
      LoadArena(c.difficulty);
      const int who = Opponent();
      ++seen[who];
      EXPECT_EQ(settings.GetInt("resumeP2Character"), who);
      EXPECT_FALSE(GM().bossFight);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.choices);
    for (const auto& [who, n] : seen) {
      EXPECT_GE(who, 1);
      EXPECT_LE(who, c.choices);
      EXPECT_NEAR(n, 120 / c.choices, 20);
    }
  }
}

TEST_F(OpponentChoiceTest, TheThirdMatchIsTheBoss) {
  const struct { int difficulty, boss; } rows[] = {{1, 2}, {2, 3}, {3, 4}};
  for (const auto& r : rows) {
    PlaceManagers();
    GM().wins = 2;
    GM().bossFight = false;
    settings.SetInt("resumeP2Character", 0);
    LoadArena(r.difficulty);
    EXPECT_EQ(Opponent(), r.boss) << r.difficulty;
    EXPECT_TRUE(GM().bossFight);
    EXPECT_EQ(settings.GetInt("resumeP2Character"), r.boss);
  }
}

TEST_F(OpponentChoiceTest, FromTheThirdShikatsuMatchAnyOfTheFirstFour) {
  std::map<int, int> seen;
  for (int match = 0; match < 160; ++match) {
    PlaceManagers();
    GM().wins = 2 + match % 9;
    settings.SetInt("resumeP2Character", 0);
    LoadArena(4);
    ++seen[Opponent()];
    EXPECT_FALSE(GM().bossFight);
  }
  ASSERT_EQ(seen.size(), 4u);
  for (int who = 1; who <= 4; ++who) EXPECT_NEAR(seen[who], 40, 15) << who;
}

TEST_F(OpponentChoiceTest, AResumedMatchMeetsTheStoredOpponentWithoutTheBoss) {
  for (int stored = 1; stored <= 5; ++stored) {
    PlaceManagers();
    GM().wins = 2;
    GM().bossFight = false;
    settings.SetInt("resumeP2Character", stored);
    LoadArena(1);
    EXPECT_EQ(Opponent(), stored == 5 ? 0 : stored);
    EXPECT_FALSE(GM().bossFight);
    EXPECT_EQ(settings.GetInt("resumeP2Character"), stored);
  }
}

// With Mai open but Ibara still locked both first rules apply: Hitori is
// shown at once and then replaced by the draw among the first three. The
// round clock must fight the one left standing.
TEST_F(OpponentChoiceTest, AReplacedFirstChoiceIsNotTheOneTheClockFights) {
  settings.SetInt("maiUnlocked", 1);
  int replaced = 0;
  for (int match = 0; match < 12; ++match) {
    PlaceManagers();
    GM().Start();
    settings.SetInt("resumeP2Character", 0);
    LoadArena(2);
    Frames(1);
    const int who = Opponent();
    ASSERT_GE(who, 1);
    ASSERT_LE(who, 3);
    replaced += who != 1;
    EXPECT_EQ(Clock().P2.get(), &P2());
    EXPECT_EQ(P2().gameObject().name(), kOpponents[who - 1]);
  }
  EXPECT_GT(replaced, 0);
}

TEST_F(OpponentChoiceTest, ThePlayersCharacterIsTheOneChosen) {
  const char* players[5] = {"hitori", "ibara", "mai", "nagatomo", "dummy"};
  for (int code = 1; code <= 5; ++code) {
    LoadArena(1, code);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(players[i]), i == code - 1) << players[i];
    EXPECT_EQ(&P1().gameObject(), E().Find(players[code - 1]));
  }
  // With no choice made the characters keep their scene state: nobody stands.
  PlaceManagers();
  core::SetCharacterFromCode(GM(), 0);
  Load("Arena");
  Frames(2);
  for (const char* p : players) EXPECT_FALSE(Shown(p));
}

}  // namespace
