// The rest step's panel grants one reward, whichever buttons are pressed after it.
#include <gtest/gtest.h>

#include "quest/rewards/node_level_up.h"
#include "quest/quest_fixture.h"

namespace {

using quest_test::QuestTest;

class RestRewardTest : public QuestTest {};

// The defaulted equality compares all three fields, so a later press that changes another stat
// fails the check just as a repeated reward does.
struct Stats {
  int maxHealth;
  int health;
  int power;
  bool operator==(const Stats&) const = default;
};

TEST_F(RestRewardTest, OnlyTheFirstButtonPressedGivesItsReward) {
  using Press = void (quest::NodeLevelUp::*)();
  struct Button {
    const char* name;
    Press press;
    // What the reward changes, from max health 10, health 4, power 3.
    Stats after;
  };
  const std::vector<Button> buttons = {
      {"HealButton", &quest::NodeLevelUp::HealButton, {10, 10, 3}},
      {"PlusHealthButton", &quest::NodeLevelUp::PlusHealthButton, {11, 4, 3}},
      {"PlusPowButton", &quest::NodeLevelUp::PlusPowButton, {10, 4, 4}},
  };
  Open();
  auto* rest = Obj("restStep").GetComponent<quest::NodeLevelUp>();
  ASSERT_NE(rest, nullptr);
  // Nine ordered pairs run, a button paired with itself included, and the first button is pressed
  // once more at the end.
  for (const Button& first : buttons) {
    for (const Button& second : buttons) {
      SCOPED_TRACE(std::string(first.name) + " then " + second.name);
      // One panel serves all nine pairs, so the flag left set by the previous pair is cleared
      // along with the stats.
      rest->levelUpGiven = false;
      M().playerMaxHealth = 10;
      M().playerCurrentHealth = 4;
      M().playerPower = 3;
      (rest->*first.press)();
      EXPECT_TRUE(rest->levelUpGiven);
      (rest->*second.press)();
      (rest->*first.press)();
      // HealButton then PlusPowButton: health goes from 4 to the maximum of 10 and power stays 3,
      // so the result must be {10, 10, 3}.
      const Stats now{M().playerMaxHealth, M().playerCurrentHealth, M().playerPower};
      EXPECT_EQ(now, first.after) << "max health " << now.maxHealth << ", health " << now.health << ", power "
                                  << now.power;
    }
  }
}

}  // namespace
