// The node step protocol: rolling, picking, entering, stepping and completing.
#include <gtest/gtest.h>

#include <set>

#include "platform/storage/stored_settings.h"
#include "quest/quest_fixture.h"

namespace {

using quest::Node;
using quest_test::QuestTest;

// Works on nodes of the loaded quest scene, mostly by writing a node's type, level and flags and
// then calling its methods directly. ResetNode settles the opponent, the reward and the steps,
// UpdatePlayerPosition sends the token to the node, and NextStep moves through the steps until the
// node completes. Results are read from the node, from the quest manager that all nodes share and
// from the stored settings.
class NodeTest : public QuestTest {};

TEST_F(NodeTest, TheWorkedExampleOnTheFirstAndThirdMap) {
  Open();
  struct Case {
    int map, opponentLevel, exp;
  } cases[] = {{1, 3, 5}, {3, 12, 15}};
  for (const Case& c : cases) {
    Node& n = NodeAt("map1Node03");
    M().currentMap = c.map;
    n.customNode = true;
    n.nodeType = Node::kMinor;
    n.nodeLevel = 2;
    // ResetNode adds its points to what the stats already hold, and both cases use the same node.
    // Without going back to 1 each, the second case would start from a sum of 4 and end at 15, not
    // 13.
    n.opponentHealth = n.opponentPower = 1;
    n.ResetNode();
    EXPECT_EQ(n.opponentLevel, c.opponentLevel) << c.map;
    EXPECT_EQ(n.pointsToDistribute, c.opponentLevel - 1);
    // Two ones plus a point for each level above the first: level 3 gives 2 + 2 = 4, level 12
    // gives 2 + 11 = 13. How the points are split is left open.
    EXPECT_EQ(n.opponentHealth + n.opponentPower, c.opponentLevel + 1) << c.map;
    EXPECT_EQ(n.expToGive, c.exp) << c.map;
  }
}

TEST_F(NodeTest, PointsAddUpOverResetsAndALevelOneOpponentKeepsOnes) {
  Open();
  Node& n = NodeAt("map1Node03");
  n.customNode = true;
  n.nodeType = Node::kMajor;
  n.nodeLevel = 0;  // level 1 on the first map: nothing to split
  n.opponentHealth = n.opponentPower = 1;
  n.ResetNode();
  EXPECT_EQ(n.opponentHealth, 1);
  EXPECT_EQ(n.opponentPower, 1);
  EXPECT_EQ(n.opponentDifficulty, 2);
  EXPECT_EQ(n.expToGive, 6);
  n.nodeLevel = 3;  // level 4: three points, twice
  n.ResetNode();
  n.ResetNode();
  // Nothing puts the stats back between the resets, so the ones kept at level 1 grow by three
  // points twice: 2 + 3 + 3 = 8.
  EXPECT_EQ(n.opponentHealth + n.opponentPower, 2 + 6);
}

TEST_F(NodeTest, AtMostTwoRolledRestsAMapAndCustomRestsCount) {
  Open();
  Node& n = NodeAt("map1Node03");
  n.customNode = false;
  std::set<int> kinds;
  for (int i = 0; i < 300; ++i) {
    // Put back before each roll, so that every roll meets a full count of two rests. Both other
    // kinds must turn up in the set, which is why one roll is not enough.
    M().numberOfLevelNodes = 2;
    n.ResetNode();
    kinds.insert(n.nodeType);
    EXPECT_FALSE(n.rest);
  }
  EXPECT_EQ(kinds, (std::set<int>{0, 1}));
  // A rest node's only step is the rest; a fight again gets its fight steps back.
  M().numberOfLevelNodes = 0;
  Node& custom = NodeAt("map1Node05");
  custom.ResetNode();
  EXPECT_TRUE(custom.rest);
  EXPECT_EQ(M().numberOfLevelNodes, 1);
  EXPECT_EQ(custom.steps.size(), 1u);
  EXPECT_EQ(custom.steps[0].get(), &Obj("restStep"));
  EXPECT_EQ(custom.expToGive, 0);
  custom.customNode = false;
  // With the count already at two the roll cannot give another rest, so the three fight steps are
  // certain.
  M().numberOfLevelNodes = 2;
  custom.ResetNode();
  EXPECT_EQ(custom.steps.size(), 3u);
  EXPECT_EQ(custom.steps[1].get(), &Obj("battle"));
}

TEST_F(NodeTest, EntryNodesArePickableOnlyFromTheStartingPoint) {
  settings.SetInt("QuestResume", 0);
  Open();
  // Play on the first map, which has two entries.
  while (ActiveMap() != "map1") M().SelectNewMap(), Run(0.3f);
  Node& a = NodeAt("map1Node01");
  Node& b = NodeAt("map1Node02");
  Node& later = NodeAt("map1Node04");
  EXPECT_TRUE(a.selectable);
  EXPECT_TRUE(b.selectable);
  EXPECT_FALSE(later.selectable);
  a.customNode = true;  // a fight, whose steps run on after the entry
  a.nodeType = Node::kMinor;
  a.ResetNode();
  later.UpdatePlayerPosition();  // not lit: nothing happens
  EXPECT_EQ(M().currentNode.get(), nullptr);
  a.UpdatePlayerPosition();
  EXPECT_TRUE(b.selectable);  // tapping one entry leaves the other open
  // The tap only sets the target; the token itself moves over later frames, so arrival is checked
  // after a second of running.
  EXPECT_EQ(Token().targetPoint, a.gameObject().WorldPosition());
  Run(1.0f);
  EXPECT_FALSE(a.selectable);
  EXPECT_FALSE(b.selectable);  // entered: the other entry closes
  EXPECT_EQ(Token().gameObject().localPosition, a.gameObject().WorldPosition());
  EXPECT_EQ(settings.GetInt("SavedNodeComplete"), 0);
}

TEST_F(NodeTest, CompletingOpensTheSuccessorsReportsAndSaves) {
  Open();
  const std::string map = ActiveMap();
  Node& n = NodeAt(map + "Node01");
  // One step with currentStep at 0: the first NextStep runs past the end and completes the node.
  Current(n, {&Obj("swipeStep")});
  n.bossNode = false;
  M().questOpponentsDefeated = 3;
  n.NextStep();
  EXPECT_TRUE(n.completed);
  for (auto& next : n.nextNodes) EXPECT_TRUE(next->selectable);
  EXPECT_EQ(settings.GetInt("SavedNodeComplete"), 1);
  EXPECT_EQ(settings.GetInt("QuestResume"), 1);
  n.NextStep();  // a stray call after completion changes nothing
  EXPECT_TRUE(n.completed);
}

TEST_F(NodeTest, ABossChangesTheMapAndTheCycleRefills) {
  Open();
  std::set<std::string> seen{ActiveMap()};
  const int first = M().currentMap;
  for (int i = 0; i < 3; ++i) {
    const std::string before = ActiveMap();
    M().SelectNewMap();
    Run(0.3f);
    EXPECT_FALSE(Obj(before).activeSelf() && before != ActiveMap());
    seen.insert(ActiveMap());
    EXPECT_EQ(Token().gameObject().localPosition, M().StartingPointOfActiveMap()->WorldPosition());
    EXPECT_EQ(settings.GetInt("SavedCurrentMapID"), M().currentMapID);
  }
  // currentMap goes on counting with each change, although only three maps take turns;
  // currentMapID tells which one is shown.
  EXPECT_EQ(M().currentMap, first + 3);
  EXPECT_EQ(seen.size(), 3u);
  // The third change emptied the cycle: all three maps are back.
  EXPECT_EQ(M().availableMaps.size(), 3u);
}

TEST_F(NodeTest, ARestNodeHealsAndCompletesAtOnce) {
  Open();
  Node& n = NodeAt(ActiveMap() + "Node01");
  n.customNode = true;
  n.nodeType = Node::kRest;
  n.ResetNode();
  M().playerCurrentHealth = 3;
  M().currentNode = &n;
  // Lit by hand, because UpdatePlayerPosition ignores a node that is not selectable.
  n.selectable = true;
  n.UpdatePlayerPosition();
  Run(1.0f);
  EXPECT_TRUE(n.completed);
  EXPECT_EQ(M().playerCurrentHealth, M().playerMaxHealth);
  EXPECT_TRUE(Obj("mapUIHolder").activeSelf());
  EXPECT_EQ(settings.GetInt("PlayerCurrentHealth"), M().playerMaxHealth);
}

}  // namespace
