/*
 * Checks the record that holds unlocks, counters and the choices of a run. Creating one reads
 * nothing; its first frame loads the stored settings, and later frames keep the difficulty name in
 * step with the flags. A second record removes itself during its first frame, while the first one
 * survives scene loads with its fields intact. Tests therefore set up settings and fields before
 * calling Frames and look at the results after it.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "support/game_test.h"

namespace {

using core::GameManager;

class GameManagerTest : public testing_support::GameTest {
 protected:
  // Runs no frame, so a test can still change settings or fields before the record loads.
  GameManager& Place(const char* name = "GameManager") { return E().CreateObject(name).AddComponent<GameManager>(); }
};

TEST_F(GameManagerTest, AFreshInstallHasNothingUnlockedAndZeroCounters) {
  auto& gm = Place();
  Frames(1);
  EXPECT_EQ(GameManager::_instance.get(E()), &gm);
  for (bool f : {gm.fifthDanUnlocked, gm.tenthDanUnlocked, gm.lifeOrDeathUnlocked, gm.ibaraUnlocked, gm.maiUnlocked,
                 gm.nagatomoUnlocked, gm.dummyUnlocked, gm.tutorialCompleted}) {
    EXPECT_FALSE(f);
  }
  EXPECT_EQ(gm.onlineWinStreak, 0);
  EXPECT_EQ(gm.onlineLifetimeWins, 0);
  EXPECT_EQ(gm.onlineLifetimeLosses, 0);
  EXPECT_EQ(gm.selectedDifficulty, "");
}

TEST_F(GameManagerTest, TheFirstFrameLoadsUnlocksOnlyFromTheValueOne) {
  struct Case {
    const char* key;
    bool GameManager::*field;
  };
  const Case cases[] = {
      {"tutorialCompleted", &GameManager::tutorialCompleted},
      {"dummyUnlocked", &GameManager::dummyUnlocked},
      {"nagatomoUnlocked", &GameManager::nagatomoUnlocked},
      {"maiUnlocked", &GameManager::maiUnlocked},
      {"ibaraUnlocked", &GameManager::ibaraUnlocked},
      {"lifeOrDeathUnlocked", &GameManager::lifeOrDeathUnlocked},
      {"tenthDanUnlocked", &GameManager::tenthDanUnlocked},
      {"fifthDanUnlocked", &GameManager::fifthDanUnlocked},
  };
  for (const auto& c : cases) {
    // 2 and -1 are there because a plain test for non-zero would accept them; only a stored 1
    // unlocks.
    for (int stored : {0, 1, 2, -1}) {
      settings.SetInt(c.key, stored);
      auto& gm = Place(c.key);
      EXPECT_FALSE(gm.*c.field) << "nothing is read before the first frame";
      Frames(1);
      EXPECT_EQ(gm.*c.field, stored == 1) << c.key << " = " << stored;
      // The record must be gone before the next round places another, or the new one would count
      // as a second copy and remove itself.
      E().Destroy(gm.gameObject());
      Frames(1);
    }
  }
}

TEST_F(GameManagerTest, TheFirstFrameNeverClearsAnUnlockAndLoadsTheOnlineCounters) {
  settings.SetInt("OnlineWinStreak", 4);
  settings.SetInt("LifetimeWins", 12);
  settings.SetInt("LifetimeLosses", 9);
  // A stored 0 meets a flag that is already true. Loading may set the flag but must not write the
  // 0 over it.
  settings.SetInt("maiUnlocked", 0);
  auto& gm = Place();
  gm.maiUnlocked = true;  // earned earlier in this run
  Frames(1);
  EXPECT_TRUE(gm.maiUnlocked);
  EXPECT_EQ(gm.onlineWinStreak, 4);
  EXPECT_EQ(gm.onlineLifetimeWins, 12);
  EXPECT_EQ(gm.onlineLifetimeLosses, 9);
  // Stored after the first frame, so five more frames must not pick it up.
  settings.SetInt("ibaraUnlocked", 1);
  Frames(5);
  EXPECT_FALSE(gm.ibaraUnlocked) << "loaded on the first frame only";
}

TEST_F(GameManagerTest, ASecondCopyRemovesItselfAndTheFirstKeepsItsFields) {
  auto& first = Place();
  Frames(1);
  first.wins = 2;
  first.chaos = true;
  auto& second = Place("GameManager (copy)");
  // The Ref can still be asked after the copy has been destroyed, when the plain reference is no
  // longer usable.
  platform::Ref<platform::GameObject> copyObject(second.gameObject());
  Frames(1);
  EXPECT_FALSE(copyObject) << "gone by the end of the frame";
  EXPECT_EQ(GameManager::_instance.get(E()), &first);
  EXPECT_EQ(first.wins, 2);
  EXPECT_TRUE(first.chaos);
}

TEST_F(GameManagerTest, TheRecordSurvivesSceneLoadsAndLaterScenesCopiesGo) {
  Load("DuelCore");
  auto* gm = GameManager::_instance.get(E());
  ASSERT_NE(gm, nullptr);
  Frames(1);
  gm->wins = 3;
  gm->nameToDisplay = "kenji";
  // Loads the same scene again, so a record coming with it would meet the one already kept.
  Load("DuelCore");
  Frames(1);
  EXPECT_EQ(GameManager::_instance.get(E()), gm);
  EXPECT_EQ(gm->wins, 3);
  EXPECT_EQ(gm->nameToDisplay, "kenji");
  int records = 0;
  // Walks through all objects because the instance pointer alone would not reveal a leftover copy.
  E().ForEachObject([&](platform::GameObject& o) { records += o.GetComponent<GameManager>() != nullptr; });
  EXPECT_EQ(records, 1);
}

TEST_F(GameManagerTest, SelectedDifficultyFollowsTheFlagsAndTheLastTrueOneStands) {
  struct Case {
    bool easy, medium, hard, chaos;
    const char* want;
  };
  // The rows run in order on one record, so each starts from the name the row before left. The
  // last row has no flag set and expects 5TH DAN only because the row above chose it, while the
  // first expects an empty name because nothing was chosen yet.
  const Case cases[] = {
      {false, false, false, false, ""},        {true, false, false, false, "1ST DAN"},
      {false, true, false, false, "5TH DAN"},  {false, false, true, false, "10TH DAN"},
      {false, false, false, true, "SHIKATSU"}, {true, false, false, true, "SHIKATSU"},
      {true, true, false, false, "5TH DAN"},   {false, false, false, false, "5TH DAN"},  // keeps the last name
  };
  auto& gm = Place();
  for (const auto& c : cases) {
    gm.easy = c.easy;
    gm.medium = c.medium;
    gm.hard = c.hard;
    gm.chaos = c.chaos;
    Frames(1);
    EXPECT_EQ(gm.selectedDifficulty, c.want) << c.easy << c.medium << c.hard << c.chaos;
  }
}

TEST_F(GameManagerTest, ClearRunEndsTheLocalRunOnly) {
  auto& gm = Place();
  // Sets something from both sides: the difficulty, bossFight and wins must be cleared, while win,
  // the selected character and the online streak must stay.
  gm.hard = gm.bossFight = gm.win = gm.selectedMai = true;
  gm.wins = 2;
  gm.onlineWinStreak = 5;
  gm.ClearRun();
  EXPECT_FALSE(gm.easy || gm.medium || gm.hard || gm.chaos || gm.bossFight);
  EXPECT_EQ(gm.wins, 0);
  EXPECT_TRUE(gm.win);
  EXPECT_TRUE(gm.selectedMai);
  EXPECT_EQ(gm.onlineWinStreak, 5);
}

TEST_F(GameManagerTest, DifficultyAndCharacterCodesGoBothWays) {
  auto& gm = Place();
  // The same record is used throughout, so each code must also clear what the last one set.
  // Difficulty 5 comes right after 4 and reads back as 0, which shows that an unknown code clears
  // the old choice; for characters 5 is still valid.
  for (int code = 0; code <= 5; ++code) {
    core::SetDifficultyFromCode(gm, code);
    EXPECT_EQ(core::DifficultyCode(gm), code <= 4 ? code : 0) << code;
    core::SetCharacterFromCode(gm, code);
    EXPECT_EQ(core::CharacterCode(gm), code) << code;
  }
  core::SetDifficultyFromCode(gm, 4);
  EXPECT_TRUE(gm.chaos);
  EXPECT_FALSE(gm.easy || gm.medium || gm.hard);
  core::SetCharacterFromCode(gm, 9);
  EXPECT_EQ(core::CharacterCode(gm), 0) << "an unknown code selects nobody";
}

}  // namespace
