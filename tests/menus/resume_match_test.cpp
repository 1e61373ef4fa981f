/*
 * Checks how a stored unfinished match is offered, restored or thrown away. A match is kept in
 * settings keys, and resumeMatch at 1 makes the local button open a panel instead of going on to
 * difficulty select. Yes copies wins, character and difficulty into the game manager and leads to
 * the arena; No zeroes the progress keys and leads to difficulty select. The tests fill the keys
 * with StoreRun, then use either the two free functions or the handlers of the three menus, and
 * compare keys, game manager and scene.
 */
#include "menus/resume_match.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "menus/main_menu.h"
#include "menus/menu_fixture.h"
#include "menus/mode_select.h"
#include "menus/more_menu.h"

namespace {

class ResumeMatchTest : public menus_test::MenuTest {
 protected:
  void SetUp() override {
    Load("ModeSelect");
    Frames(1);
  }
  core::GameManager& Gm() { return *core::GameManager::_instance.get(E()); }
  // Both healths are stored above 0, so a key that was cleared can be told from one left alone.
  void StoreRun(int wins, int character, int difficulty) {
    settings.SetInt("resumeMatch", 1);
    settings.SetInt("resumeWins", wins);
    settings.SetInt("resumeP1Character", character);
    settings.SetInt("resumeDifficulty", difficulty);
    settings.SetInt("resumeP1Health", 2);
    settings.SetInt("resumeP2Health", 1);
  }
};

TEST_F(ResumeMatchTest, RestoreTakesWinsCharacterAndDifficultyOutOfRangeCodesKeepTheSelection) {
  struct Case {
    int character, difficulty;
    int wantCharacter, wantDifficulty;  // codes after the restore
  };
  // Before each restore: Mai (3) at "10TH DAN" (3).
  const Case cases[] = {{1, 1, 1, 1}, {2, 2, 2, 2}, {4, 4, 4, 4},   {5, 3, 5, 3},
                        {0, 0, 3, 3}, {6, 5, 3, 3}, {-1, -2, 3, 3}, {7, 1, 3, 1}};
  // Characters run from 1 to 5 and difficulties from 1 to 4, and the two are judged apart: the row
  // with 7 and 1 keeps Mai but takes difficulty 1.
  for (const auto& c : cases) {
    // Both are put back to 3 in every pass, or the row with two zeros would keep the character 5
    // left by the row before it.
    core::SetCharacterFromCode(Gm(), 3);
    core::SetDifficultyFromCode(Gm(), 3);
    StoreRun(2, c.character, c.difficulty);
    menus::RestoreUnfinishedMatch(E());
    EXPECT_EQ(Gm().wins, 2);
    EXPECT_EQ(core::CharacterCode(Gm()), c.wantCharacter) << c.character;
    EXPECT_EQ(core::DifficultyCode(Gm()), c.wantDifficulty) << c.difficulty;
    // Summing the flags shows that a restore clears the old choice as it sets the new one.
    EXPECT_EQ(int(Gm().selectedHitori) + int(Gm().selectedIbara) + int(Gm().selectedMai) + int(Gm().selectedNagatomo) +
                  int(Gm().selectedDummy),
              1);
  }
}

TEST_F(ResumeMatchTest, DiscardClearsTheFourKeysAndKeepsTheChoices) {
  StoreRun(2, 4, 2);
  menus::DiscardUnfinishedMatch(E());
  for (const char* key : {"resumeMatch", "resumeWins", "resumeP1Health", "resumeP2Health"}) {
    // Discarding writes 0 and leaves the key in place; a reading of 0 alone might also come from a
    // missing key.
    EXPECT_TRUE(settings.HasKey(key)) << key;
    EXPECT_EQ(settings.GetInt(key), 0) << key;
  }
  EXPECT_EQ(settings.GetInt("resumeP1Character"), 4);
  EXPECT_EQ(settings.GetInt("resumeDifficulty"), 2);
}

TEST_F(ResumeMatchTest, LocalWithoutAnUnfinishedMatchGoesToDifficultySelect) {
  settings.SetInt("resumeMatch", 0);
  Tap("localButton");
  EXPECT_FALSE(Active("resumeMatchPanel"));
  EXPECT_FALSE(Active("buttonsPanel"));
  EXPECT_FALSE(Active("menuCharacter"));
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "DifficultySelect");
}

TEST_F(ResumeMatchTest, YesRestoresAndGoesStraightToTheArena) {
  StoreRun(1, 2, 4);
  Tap("localButton");
  EXPECT_TRUE(Active("resumeMatchPanel"));
  EXPECT_FALSE(Active("menuCharacter"));
  EXPECT_FALSE(Active("buttonsPanel"));
  Run(1.0f);
  EXPECT_EQ(E().CurrentSceneName(), "ModeSelect");  // waits for an answer
  Tap("yesButton");
  EXPECT_FALSE(Active("resumeMatchPanel"));
  EXPECT_EQ(Gm().wins, 1);
  EXPECT_TRUE(Gm().selectedIbara);
  EXPECT_TRUE(Gm().chaos);
  // The match stays marked as unfinished after Yes, because the stored health is still to be used.
  EXPECT_EQ(settings.GetInt("resumeMatch"), 1);
  EXPECT_EQ(settings.GetInt("resumeP1Health"), 2);  // the arena restores health
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "Arena");
}

TEST_F(ResumeMatchTest, NoDiscardsAndGoesToDifficultySelect) {
  StoreRun(1, 2, 4);
  Tap("localButton");
  Tap("noButton");
  for (const char* key : {"resumeMatch", "resumeWins", "resumeP1Health", "resumeP2Health"}) {
    EXPECT_EQ(settings.GetInt(key), 0) << key;
  }
  EXPECT_EQ(Gm().wins, 0);
  FinishSwipe();
  EXPECT_EQ(E().CurrentSceneName(), "DifficultySelect");
}

// The main menu's and the More menu's handlers do the same restore and discard.
TEST_F(ResumeMatchTest, TheOtherMenusHandlersRestoreAndDiscardTheSameWay) {
  struct Case {
    const char* scene;
    const char* op;
    const char* target;
  };
  const Case cases[] = {{"MainMenu", "ResumeYes", "Arena"},
                        {"MainMenu", "ResumeNo", "DifficultySelect"},
                        {"MoreMenu", "ResumeYes", "Arena"},
                        {"MoreMenu", "ResumeNo", "DifficultySelect"}};
  for (const auto& c : cases) {
    Load(c.scene);
    Frames(1);
    Gm().ClearRun();
    // The stored run names character 3, so Mai can come only from the restore, and Hitori, code 1,
    // shows that No left the selection as it was.
    core::SetCharacterFromCode(Gm(), 1);
    StoreRun(2, 3, 2);
    // The std::string makes this compare text; two const char pointers would compare addresses.
    auto* screen = E().FindFirstOfTypeName(c.scene == std::string("MainMenu") ? "MainMenu" : "MoreMenu");
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(E().Call(*screen, c.op));
    EXPECT_FALSE(Active("resumeMatchUI")) << c.scene;
    if (std::string(c.op) == "ResumeYes") {
      EXPECT_EQ(Gm().wins, 2) << c.scene;
      EXPECT_TRUE(Gm().selectedMai) << c.scene;
      EXPECT_TRUE(Gm().medium) << c.scene;
      EXPECT_EQ(settings.GetInt("resumeMatch"), 1) << c.scene;
    } else {
      EXPECT_EQ(Gm().wins, 0) << c.scene;
      EXPECT_TRUE(Gm().selectedHitori) << c.scene;
      EXPECT_EQ(settings.GetInt("resumeMatch"), 0) << c.scene;
      EXPECT_EQ(settings.GetInt("resumeWins"), 0) << c.scene;
      EXPECT_EQ(settings.GetInt("resumeP1Health"), 0) << c.scene;
      EXPECT_EQ(settings.GetInt("resumeP2Health"), 0) << c.scene;
    }
    FinishSwipe();
    EXPECT_EQ(E().CurrentSceneName(), c.target) << c.scene << " " << c.op;
    // The More menu's login is left unanswered; nothing else is asked of the backend.
    NewLog();
  }
}

}  // namespace
