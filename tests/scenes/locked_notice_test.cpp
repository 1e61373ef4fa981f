// A tap on a locked look-alike says how it unlocks, on every screen that has one.
#include "scenes/locked_notice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/scene_kit.h"
#include "support/game_test.h"

namespace {

class LockedNoticeTest : public testing_support::GameTest {};

TEST_F(LockedNoticeTest, ATapOnALockedButtonSaysHowItUnlocksThenTheNoticeGoes) {
  const struct {
    const char* scene;
    const char* button;
    const char* words;
  } cases[] = {
      {"DifficultySelect", "fakeMediumButton", "Win a 1ST DAN run to unlock 5TH DAN."},
      {"DifficultySelect", "fakeHardButton", "Win a 5TH DAN run to unlock 10TH DAN."},
      {"DifficultySelect", "fakeChaosButton", "Win a 10TH DAN run to unlock SHIKATSU."},
      {"PlayerSelect", "fakeIbaraButton", "Win a 1ST DAN run to unlock IBARA."},
      {"PlayerSelect", "fakeMaiButton", "Win a 5TH DAN run to unlock MAI."},
      {"OnlinePlayerSelect", "fakeNagatomoButton", "Win a 10TH DAN run to unlock NAGATOMO."},
      {"MoreMenu", "fakeRankButton", "Choose a name in QUEST or ONLINE to open RANKINGS."},
  };
  // Loading the scene again for each row brings a fresh notice, hidden until its button is
  // pressed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Load(c.scene);
    Frames(2);
    platform::GameObject* locked = E().Find(c.button, false);
    ASSERT_NE(locked, nullptr) << "shown as the scene opens";
    // The notice starts inactive, so this lookup must include inactive objects; the one above
    // leaves them out, which proves the button is on show.
    platform::GameObject* notice = E().Find(scenes::kLockedNoticeName, true);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeSelf());
    auto* button = locked->GetComponent<platform::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->Press());
    Frames(1);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(notice->GetComponent<platform::TextLabel>()->text, c.words);
    // Next to the button, on the screen.
    const auto at = notice->WorldPosition(), from = locked->WorldPosition();
    const auto* box = notice->GetComponent<platform::Visual>();
    EXPECT_LT(std::abs(at.y - from.y), 90.f);
    // The position is the centre of the box, so half the width lies on each side: a box 300 wide
    // centred at x = 120 would reach -30 and fail.
    EXPECT_GE(at.x - box->width / 2, 0.f);
    EXPECT_LE(at.x + box->width / 2, scenes::kScreenWidth);
    EXPECT_GE(at.y - box->height / 2, 0.f);
    // Gone after a while, even on a paused screen.
    E().SetTimeScale(0);
    // With the time scale at 0 scaled time stands still, so the notice has to count unscaled time
    // to go; the extra 0.2 s carries the run past kSeconds.
    Run(scenes::LockedNotice::kSeconds + 0.2f);
    // Restored before the check so that the next row does not run on a stopped clock.
    E().SetTimeScale(1);
    EXPECT_FALSE(notice->activeSelf());
  }
}

}  // namespace
