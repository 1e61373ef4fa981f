/*
 * Runs the main menu scene and watches the fighter pick its combos through the flags it raises. A
 * flag goes up 1 s after the load, comes down at 3 s, and the pattern then repeats every 4 s. The
 * tests read the flags between frames, compare them with the animator's copies, and call the pick
 * handlers directly to see which call counts.
 */
#include "menus/main_menu_character.h"

#include <gtest/gtest.h>

#include "menus/menu_fixture.h"
#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"

namespace {

class MainMenuCharacterTest : public menus_test::MenuTest {
 protected:
  int RaisedFlags(const menus::MainMenuCharacter& c) { return int(c.combo01) + int(c.combo02) + int(c.combo03); }
};

TEST_F(MainMenuCharacterTest, FirstComboAfterOneSecondThenOneEveryFourSeconds) {
  Load("MainMenu");
  const float dt = 1.0f / 60.0f;
  std::vector<double> starts;  // unscaled time at which a combo flag went up
  bool wasRaised = false;
  // Fourteen seconds cover the starts near 1, 5 and 9 s that are checked below.
  for (int frame = 0; frame < 60 * 14; ++frame) {
    E().Frame(dt);
    auto& c = The<menus::MainMenuCharacter>();
    const int raised = RaisedFlags(c);
    ASSERT_LE(raised, 1) << "two combos in one cycle at frame " << frame;
    if (raised == 1 && !wasRaised) starts.push_back(E().unscaledTime());
    wasRaised = raised == 1;
  }
  ASSERT_GE(starts.size(), 3u);
  // A cycle restarts at 4 on the first frame at or below 0, so each one may
  // run up to a frame long.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_GE(starts[k], 1.0 + 4.0 * k - dt) << k;
    // For k = 2 the window runs from 9 s minus one frame to 9 s plus three frames, because the
    // overrun of each cycle adds up.
    EXPECT_LE(starts[k], 1.0 + 4.0 * k + (k + 1) * dt + 1e-4) << k;
  }
}

TEST_F(MainMenuCharacterTest, FlagIsHeldUntilTheCycleEndsAndMirroredToTheAnimator) {
  Load("MainMenu");
  Run(1.5f);
  auto& c = The<menus::MainMenuCharacter>();
  ASSERT_EQ(RaisedFlags(c), 1);
  EXPECT_TRUE(c.comboSelected);
  auto* anim = Obj("mainMenuCharacter")->GetComponent<platform::Animator>();
  EXPECT_EQ(anim->GetBool("combo01"), c.combo01);
  EXPECT_EQ(anim->GetBool("combo02"), c.combo02);
  EXPECT_EQ(anim->GetBool("combo03"), c.combo03);
  EXPECT_NE(anim->CurrentStateName(), "Idle");
  Run(1.6f);  // past 3 s: the cycle ended and restarted at 4
  EXPECT_EQ(RaisedFlags(c), 0);
  EXPECT_FALSE(c.comboSelected);
  Run(0.5f);
  EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(MainMenuCharacterTest, TheFirstPickOfACycleWins) {
  Load("MainMenu");
  Frames(1);
  auto& c = The<menus::MainMenuCharacter>();
  c.Combo02();
  c.Combo01();
  c.Combo03();
  EXPECT_TRUE(c.combo02);
  EXPECT_FALSE(c.combo01);
  EXPECT_FALSE(c.combo03);
  EXPECT_TRUE(c.comboSelected);
}

TEST_F(MainMenuCharacterTest, EveryComboIsPickedOverAFewCycles) {
  Load("MainMenu");
  bool seen[3] = {false, false, false};
  // A flag is up from about 1 to 3 s of each 4 s cycle, so samples at 2, 6 and 10 s land in the
  // middle, and the drift over twelve cycles, at most 0.2 s, stays inside.
  Run(2.0f);  // mid-cycle, when a combo is up
  for (int cycle = 0; cycle < 12; ++cycle) {
    if (cycle > 0) Run(4.0f);
    auto& c = The<menus::MainMenuCharacter>();
    seen[0] |= c.combo01;
    seen[1] |= c.combo02;
    seen[2] |= c.combo03;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

}  // namespace
