// The post-battle payout: timing, level-ups, the one reward.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "quest/quest_fixture.h"
#include "quest/rewards/quest_post_battle_screen_controller.h"

namespace {

using quest_test::QuestTest;

class PostBattleTest : public QuestTest {
 protected:
  // Opens the screen for a node paying `exp`, with the player at `currentExp` of `needed`.
  void OpenScreen(int exp, int level, int currentExp) {
    Open();
    node = &NodeAt(ActiveMap() + "Node01");
    node->expToGive = exp;
    M().playerLevel = level;
    M().currentEXP = currentExp;
    M().expNeeded = quest::ExpNeededFor(level);
    Current(*node, {&Obj("postBattle")});
    Obj("mapUIHolder").SetActive(false);
    Obj("postBattle").SetActive(true);
  }
  bool Shown(const char* name) { return Obj(name).activeInHierarchy(); }

  quest::Node* node = nullptr;
};

TEST_F(PostBattleTest, PaysAPointATickAfterASecondAndLevelsUpOnTheWay) {
  struct Case {
    int exp, level, currentExp;
    int endLevel, endExp;
    bool levelled;
  } cases[] = {
      {0, 1, 0, 1, 0, false},  // nothing to pay: next step a second after the payout starts
      {3, 1, 0, 1, 3, false},  // short of the 4 needed
      {4, 1, 0, 2, 0, true},   // exactly on the last point
      {9, 1, 1, 3, 0, true},   // 3 to the 4, then all 6: two levels, one reward
      {15, 2, 5, 4, 6, true},  // 1 to the 6, 8 more, then 6 of the 10
  };
  for (const Case& k : cases) {
    OpenScreen(k.exp, k.level, k.currentExp);
    EXPECT_TRUE(Shown("mapUIHolder"));
    Run(0.9f);
    EXPECT_EQ(M().currentEXP, k.currentExp);  // the first point comes at 1 s
    Run(0.2f + 0.1f * static_cast<float>(k.exp));
    EXPECT_EQ(node->expToGive, 0);
    EXPECT_EQ(M().playerLevel, k.endLevel) << k.exp;
    EXPECT_EQ(M().currentEXP, k.endExp) << k.exp;
    EXPECT_EQ(M().expNeeded, quest::ExpNeededFor(k.endLevel));
    EXPECT_EQ(Shown("levelUpText"), k.levelled);
    Run(1.0f);
    if (k.levelled) {
      EXPECT_TRUE(Shown("levelUpScreen")) << k.exp;
      EXPECT_FALSE(node->completed);
    } else {
      EXPECT_TRUE(node->completed) << k.exp;
    }
  }
}

TEST_F(PostBattleTest, EachRewardAddsItsStatThenTheNodeCompletes) {
  struct Case {
    const char* button;
    int health, maxHealth, power;
  } cases[] = {{"healButton", 20, 20, 2}, {"plusHealthButton", 6, 21, 2}, {"plusPowButton", 5, 20, 3}};
  for (const Case& k : cases) {
    OpenScreen(4, 1, 0);
    M().playerCurrentHealth = 5;
    M().playerMaxHealth = 20;
    M().playerPower = 2;
    Run(3.5f);
    ASSERT_TRUE(Shown("levelUpScreen"));
    Obj(k.button).GetComponent<platform::Button>()->Press();
    EXPECT_EQ(M().playerCurrentHealth, k.health) << k.button;
    EXPECT_EQ(M().playerMaxHealth, k.maxHealth) << k.button;
    EXPECT_EQ(M().playerPower, k.power) << k.button;
    EXPECT_EQ(M().playerLevel, 2);
    EXPECT_TRUE(node->completed);
    EXPECT_FALSE(Shown("postBattle"));
    // The screen opens clean for the next node.
    Obj("postBattle").SetActive(true);
    EXPECT_FALSE(Shown("levelUpText"));
    EXPECT_FALSE(Shown("levelUpScreen"));
    Obj("postBattle").SetActive(false);
  }
}

}  // namespace
