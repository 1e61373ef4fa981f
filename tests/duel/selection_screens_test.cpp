// The difficulty and character screens.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "duel/difficulty_select.h"
#include "duel/player_select.h"
#include "duel_fixture.h"
#include "platform/ui/button.h"

namespace {

// Open and Tap stand in for a player: a scene is loaded and given one frame before the test looks
// at it, and a button is pressed by its object name.
class SelectionTest : public duel_testing::DuelTest {
 protected:
  void Open(const char* scene) {
    Load(scene);
    Frames(1);
  }
  // The first ASSERT keeps a missing object from being dereferenced. A failed ASSERT returns from
  // Tap only, so the calling test carries on with its own checks.
  void Tap(const char* name) {
    auto* o = E().Find(name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->GetComponent<platform::Button>()->Press()) << name;
  }
};

TEST_F(SelectionTest, AFreshGameOffersOnlyFirstDanAndHitori) {
  Open("DifficultySelect");
  EXPECT_TRUE(Shown("easyButton"));
  for (const char* fake : {"fakeMediumButton", "fakeHardButton", "fakeChaosButton"}) EXPECT_TRUE(Shown(fake));
  for (const char* real : {"mediumButton", "hardButton", "chaosButton"}) EXPECT_FALSE(Shown(real));
  // A look-alike starts nothing: a tap only tells how it unlocks.
  Tap("fakeMediumButton");
  // A real choice changes the scene about half a second after the tap, as the tests below measure,
  // so a full second is long enough to show that this one does not.
  Run(1.0f);
  EXPECT_EQ(E().CurrentSceneName(), "DifficultySelect");
  EXPECT_FALSE(core::GameManager::_instance.get(E())->medium);
  EXPECT_TRUE(Shown("easyButton"));

  Open("PlayerSelect");
  EXPECT_TRUE(Shown("hitoriButton"));
  for (const char* fake : {"fakeIbaraButton", "fakeMaiButton", "fakeNagatomoButton"}) EXPECT_TRUE(Shown(fake));
  for (const char* real : {"ibaraButton", "maiButton", "nagatomoButton", "dummyButton"}) EXPECT_FALSE(Shown(real));
}

TEST_F(SelectionTest, UnlockedChoicesShowTheirRealButtons) {
  // The hard and Mai buttons are left locked on purpose, so the test also shows that each button
  // follows its own key and not its neighbour's.
  for (const char* key :
       {"fifthDanUnlocked", "lifeOrDeathUnlocked", "ibaraUnlocked", "nagatomoUnlocked", "dummyUnlocked"}) {
    settings.SetInt(key, 1);
  }
  settings.SetInt("tenthDanUnlocked", 2);  // only 1 unlocks
  Open("DifficultySelect");
  EXPECT_TRUE(Shown("mediumButton") && !Shown("fakeMediumButton"));
  EXPECT_TRUE(!Shown("hardButton") && Shown("fakeHardButton"));
  EXPECT_TRUE(Shown("chaosButton") && !Shown("fakeChaosButton"));
  Open("PlayerSelect");
  EXPECT_TRUE(Shown("ibaraButton") && !Shown("fakeIbaraButton"));
  EXPECT_TRUE(!Shown("maiButton") && Shown("fakeMaiButton"));
  EXPECT_TRUE(Shown("nagatomoButton") && !Shown("fakeNagatomoButton"));
  EXPECT_TRUE(Shown("dummyButton"));
}

TEST_F(SelectionTest, ChoosingADifficultySetsItsFlagAndKeyAndLeaves) {
  const struct {
    const char* button;
    int code;
  } rows[] = {{"easyButton", 1}, {"mediumButton", 2}, {"hardButton", 3}, {"chaosButton", 4}};
  for (const char* key : {"fifthDanUnlocked", "tenthDanUnlocked", "lifeOrDeathUnlocked"}) settings.SetInt(key, 1);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.button);
    Open("DifficultySelect");
    // This gives 5 minus the code, so 1 is preceded by 4, 2 by 3, 3 by 2 and 4 by 1. No code maps
    // to itself, so the tap has to change the difficulty each time.
    core::SetDifficultyFromCode(GM(), 4 - r.code + 1);  // some other difficulty before
    Tap(r.button);
    EXPECT_EQ(core::DifficultyCode(GM()), r.code);
    // Adding the bools counts the flags set; 2 would mean the earlier difficulty was left on
    // beside the new one.
    EXPECT_EQ(GM().easy + GM().medium + GM().hard + GM().chaos, 1);
    EXPECT_EQ(settings.GetInt("resumeDifficulty"), r.code);
    for (const char* b : {"easyButton", "mediumButton", "hardButton", "chaosButton", "fakeMediumButton",
                          "fakeHardButton", "fakeChaosButton"}) {
      EXPECT_FALSE(Shown(b)) << b;
    }
    EXPECT_TRUE(Shown("screenSwipe"));
    // SeenCues reports what started since the previous look, and one effect from 19 to 21 is
    // enough.
    EXPECT_TRUE(duel_testing::AnyIn(SeenCues(), 19, 21));
    // The two runs bracket the delay: still here 0.45 s after the tap, gone by 0.55 s.
    Run(0.45f);
    EXPECT_EQ(E().CurrentSceneName(), "DifficultySelect");
    Run(0.1f);
    EXPECT_EQ(E().CurrentSceneName(), "PlayerSelect");
  }
}

TEST_F(SelectionTest, ChoosingACharacterSetsItsFlagAndKeyAndLeaves) {
  const struct {
    const char* button;
    int code;
  } rows[] = {{"hitoriButton", 1}, {"ibaraButton", 2}, {"maiButton", 3}, {"nagatomoButton", 4}, {"dummyButton", 5}};
  for (const char* key : {"ibaraUnlocked", "maiUnlocked", "nagatomoUnlocked", "dummyUnlocked"}) {
    settings.SetInt(key, 1);
  }
  for (const auto& r : rows) {
    SCOPED_TRACE(r.button);
    // The difficulty is set on the game manager before the screen opens, so one must exist by
    // then. PlaceManagers returns the live one on later rows.
    PlaceManagers();
    core::SetDifficultyFromCode(GM(), 1);
    Open("PlayerSelect");
    Tap(r.button);
    EXPECT_EQ(core::CharacterCode(GM()), r.code);
    EXPECT_EQ(GM().selectedHitori + GM().selectedIbara + GM().selectedMai + GM().selectedNagatomo + GM().selectedDummy,
              1);
    EXPECT_EQ(settings.GetInt("resumeP1Character"), r.code);
    for (const char* b : {"hitoriButton", "ibaraButton", "maiButton", "nagatomoButton", "fakeIbaraButton",
                          "fakeMaiButton", "fakeNagatomoButton"}) {
      EXPECT_FALSE(Shown(b)) << b;
    }
    EXPECT_TRUE(Shown("dummyButton"));  // it has no look-alike and stays
    Run(0.55f);
    EXPECT_EQ(E().CurrentSceneName(), "Arena");
  }
}

}  // namespace
