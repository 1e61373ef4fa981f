// The rest step, which one object plays for every rest node.
#include <gtest/gtest.h>

#include "quest/quest_fixture.h"

namespace {

using quest::Node;
using quest_test::QuestTest;

// Plays the same rest object at two nodes in turn: going active again has to clear levelUpGiven
// from the rest before, and a second press within one rest must add no power, since the first
// already completed the node.
class RestTest : public QuestTest {};

TEST_F(RestTest, EveryRestOffersItsOneRewardAfresh) {
  Open();
  auto& rest = *Obj("restStep").GetComponent<quest::NodeLevelUp>();
  for (const char* name : {"Node01", "Node02"}) {
    Node& n = NodeAt(ActiveMap() + name);
    Current(n, {&Obj("restStep")});
    Obj("restStep").SetActive(true);
    EXPECT_FALSE(rest.levelUpGiven) << name;
    const int power = M().playerPower;
    rest.PlusPowButton();
    rest.PlusPowButton();
    EXPECT_EQ(M().playerPower, power + 1) << "one reward a rest, at " << name;
    EXPECT_TRUE(n.completed) << name;
    Frames(2);
  }
}

}  // namespace
