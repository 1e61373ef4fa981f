/*
 * Checks which arena the loaded scene shows and how that follows from the difficulty. The tests
 * load the scene through the shared fixture, then compare the selection flags with the visibility
 * of the arena objects.
 */
#include "duel/arena_select.h"

#include <gtest/gtest.h>

#include "duel_fixture.h"

namespace {

class ArenaSelectTest : public duel_testing::DuelTest {
 protected:
  // Looked up anew on each call, because the tests load the scene repeatedly and must read the
  // component that is in it now.
  duel::ArenaSelect& Arenas() { return *E().FindFirst<duel::ArenaSelect>(); }
};

TEST_F(ArenaSelectTest, FlagsAreAllFalseOnTheFirstFrameAndTheChoiceComesOnTheNextPass) {
  PlaceManagers();
  core::SetCharacterFromCode(GM(), 1);
  core::SetDifficultyFromCode(GM(), 1);
  // Loaded directly and not with LoadArena, which runs two frames and would miss the state before
  // the choice.
  Load("Arena");
  auto& a = Arenas();
  EXPECT_FALSE(a.arenaSelected || a.dojoSelected || a.woodsSelected || a.docksSelected);
  Frames(1);
  EXPECT_TRUE(a.arenaSelected);
  EXPECT_TRUE(Shown("arena0") && Shown("arena1") && Shown("arena2"));
  EXPECT_FALSE(Shown("dojo") || Shown("woods") || Shown("docks"));
}

TEST_F(ArenaSelectTest, EachOperationShowsOnlyItsArena) {
  LoadArena(1);
  const char* ops[] = {"SelectArena", "SelectDojo", "SelectWoods", "SelectDocks"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(E().Call(Arenas(), ops[i]));
    auto& a = Arenas();
    const bool flags[] = {a.arenaSelected, a.dojoSelected, a.woodsSelected, a.docksSelected};
    for (int j = 0; j < 4; ++j) EXPECT_EQ(flags[j], i == j) << ops[i];
    EXPECT_EQ(Shown("arena0"), i == 0);
    EXPECT_EQ(Shown("arena2"), i == 0);
    EXPECT_EQ(Shown("dojo"), i == 1);
    EXPECT_EQ(Shown("woods"), i == 2);
    EXPECT_EQ(Shown("docks"), i == 3);
  }
}

TEST_F(ArenaSelectTest, BelowShikatsuTheCrowdArenaAndAtShikatsuOneOfTheQuietThree) {
  for (int difficulty : {1, 2, 3}) {
    LoadArena(difficulty);
    EXPECT_TRUE(Arenas().arenaSelected) << difficulty;
  }
  int counts[3] = {};
  constexpr int kMatches = 300;
  for (int i = 0; i < kMatches; ++i) {
    LoadArena(4);
    auto& a = Arenas();
    ASSERT_FALSE(a.arenaSelected);
    counts[0] += a.dojoSelected;
    counts[1] += a.woodsSelected;
    counts[2] += a.docksSelected;
  }
  EXPECT_EQ(counts[0] + counts[1] + counts[2], kMatches);
  // Each arena should come up about 100 times. The standard deviation is about 8.2, so a margin of
  // 30 rarely fails by chance.
  for (int n : counts) EXPECT_NEAR(n, kMatches / 3, 30);
}

}  // namespace
