#include "duel/timer.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "support/game_test.h"

namespace {

using duel::Height;

TEST(StageWindows, FlagsFollowTheCountdownWithGaps) {
  struct Case {
    float c, p;
    duel::StageFlags want;
  };
  const Case cases[] = {
      {5.9f, -0.1f, {false, false, false, false, false, false}},  // not yet below 5.9
      {5.5f, -0.1f, {true, false, false, false, false, false}},
      {4.95f, -0.1f, {false, false, false, false, false, false}},  // gap
      {4.0f, -0.1f, {false, true, false, false, false, false}},
      {3.2f, -0.1f, {false, false, true, false, false, false}},
      {2.0f, -0.1f, {false, false, false, true, false, false}},
      {1.5f, -0.1f, {false, false, false, false, true, false}},
      {0.95f, -0.1f, {false, false, false, false, false, false}},  // gap before the strike signal
      {0.9f, -0.1f, {false, false, false, false, false, true}},
      {-3.0f, -0.1f, {false, false, false, false, false, true}},   // stays until the reset
      {0.5f, 0.0f, {false, false, false, false, false, false}},    // not during the lead-in
  };
  for (const auto& k : cases) {
    auto f = duel::StageFor(k.c, k.p);
    EXPECT_EQ(f.timer05, k.want.timer05) << k.c;
    EXPECT_EQ(f.timer04, k.want.timer04) << k.c;
    EXPECT_EQ(f.timer03, k.want.timer03) << k.c;
    EXPECT_EQ(f.timer02, k.want.timer02) << k.c;
    EXPECT_EQ(f.timer01, k.want.timer01) << k.c;
    EXPECT_EQ(f.timerGo, k.want.timerGo) << k.c;
  }
}

}  // namespace
