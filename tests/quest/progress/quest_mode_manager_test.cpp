// Quest progress: opening fresh or resumed, saving all or nothing, bad saves.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "quest/quest_fixture.h"
#include "quest/rewards/quest_post_battle_screen_controller.h"

namespace {

using quest_test::QuestTest;

// Opens the quest scene over different stored settings and compares the manager, the token, the
// nodes and the stat panel with them. StoreQuest writes a whole save before Open, because the
// scene reads the store while it opens. A usable save puts the token on its node, a position on no
// node falls back to the map's start with the statistics kept, and a bad map number gives a fresh
// quest. The later tests change the manager's fields directly and look at the store or the panel.
class QuestModeManagerTest : public QuestTest {
 protected:
  // A stored quest on map `id`, standing on `node` (or the start), with level 7.
  void StoreQuest(int id, platform::Vec3 at) {
    settings.SetInt("QuestResume", 1);
    // Counts from zero: 1 is map2 and 2 is map3, so with three maps both -1 and 3 are out of
    // range.
    settings.SetInt("SavedCurrentMapID", id);
    // How far the quest has come, kept apart from the map shown: a resume reads this 2 back as
    // currentMap, whichever id is stored.
    settings.SetInt("SavedCurrentMap", 2);
    settings.SetInt("SavedNodeComplete", 1);
    // The save names no node. A resume finds its node by this position, so it must match the
    // node's world position.
    settings.SetFloat("PlayerPositionX", at.x);
    settings.SetFloat("PlayerPositionY", at.y);
    settings.SetFloat("PlayerPositionZ", at.z);
    const std::pair<const char*, int> stats[] = {
        {"PlayerLevel", 7}, {"PlayerMaxHealth", 30}, {"PlayerCurrentHealth", 12},  {"PlayerPow", 6},
        {"CurrentEXP", 5},  {"EXPNeeded", 16},       {"QuestOpponentsDefeated", 9}};
    for (const auto& [key, value] : stats) settings.SetInt(key, value);
  }
};

TEST_F(QuestModeManagerTest, AFreshQuestStartsOnAStartingPointWithTheScenesValues) {
  Open();
  EXPECT_FALSE(M().loadingIn);
  EXPECT_EQ(M().availableMaps.size(), 3u);
  EXPECT_EQ(M().playerLevel, 1);
  EXPECT_EQ(M().expNeeded, quest::ExpNeededFor(1));
  EXPECT_EQ(Token().gameObject().localPosition, M().StartingPointOfActiveMap()->WorldPosition());
  EXPECT_EQ(settings.GetInt("SavedCurrentMapID"), M().currentMapNumber);
  EXPECT_TRUE(Obj("mapUIHolder").activeSelf());
  EXPECT_EQ(Obj("mapUIHolder").FindInChildren("playerLevelText", true)->GetComponent<platform::TextLabel>()->text, "1");
}

TEST_F(QuestModeManagerTest, AResumeStandsOnTheSavedNodeAndOpensItsSuccessors) {
  // Loaded first only to learn where the node stands; the position has to be in the store before
  // Open loads the scene again and resumes.
  Load("Quest");
  const platform::Vec3 at = Obj("map3Node06").WorldPosition();
  StoreQuest(2, at);
  Open();
  EXPECT_EQ(ActiveMap(), "map3");
  EXPECT_EQ(M().currentMap, 2);
  EXPECT_FALSE(M().loadingIn);
  EXPECT_TRUE(M().savedNodeComplete);
  EXPECT_EQ(M().playerLevel, 7);
  EXPECT_EQ(M().playerCurrentHealth, 12);
  EXPECT_EQ(M().questOpponentsDefeated, 9);
  quest::Node& saved = NodeAt("map3Node06");
  EXPECT_EQ(M().currentNode.get(), &saved);
  EXPECT_FALSE(saved.completed);  // settled on, not played again
  for (auto& next : saved.nextNodes) EXPECT_TRUE(next->selectable);
  EXPECT_FALSE(NodeAt("map3Node01").selectable);
  EXPECT_EQ(Obj("battle").activeSelf(), false);
}

TEST_F(QuestModeManagerTest, ABadStoredMapStartsFreshAndSaysWhy) {
  // The first value on each side of the valid range 0 to 2, and one far outside it.
  for (int bad : {-1, 3, 99}) {
    settings.SetInt("unlockedIbara", 1);
    StoreQuest(bad, {500, 500, 0});
    Open();
    EXPECT_FALSE(M().loadingIn) << bad;
    EXPECT_EQ(M().playerLevel, 1) << bad;
    EXPECT_EQ(Token().gameObject().localPosition, M().StartingPointOfActiveMap()->WorldPosition()) << bad;
    bool said = false;
    for (const auto& l : device.TakeNewLogLines()) said |= l.find("starting a fresh quest") != std::string::npos;
    EXPECT_TRUE(said) << bad;
    // The player's other progress stays as it was.
    EXPECT_EQ(settings.GetInt("unlockedIbara"), 1);
    // The running quest is at level 1, yet the stored 7 has not been overwritten. The count of
    // defeated opponents is carried over as well, although the saved map was refused.
    EXPECT_EQ(settings.GetInt("PlayerLevel"), 7);
    EXPECT_EQ(M().questOpponentsDefeated, 9);
  }
}

TEST_F(QuestModeManagerTest, APositionOnNoPlaceResumesAtTheMapsStartKeepingTheStatistics) {
  // Off every node, and a damaged number: neither may leave a resume waiting.
  for (const platform::Vec3 at : {platform::Vec3{5000, -5000, 0}, platform::Vec3{std::nanf(""), 300, 0}}) {
    // A NaN coordinate makes every distance NaN too, and no test such as "closer than" holds for
    // NaN, so neither position can match a node.
    StoreQuest(1, at);
    Open();
    EXPECT_EQ(ActiveMap(), "map2") << at.x;
    EXPECT_FALSE(M().loadingIn) << at.x;
    EXPECT_EQ(Token().gameObject().localPosition, M().StartingPointOfActiveMap()->WorldPosition()) << at.x;
    EXPECT_EQ(M().playerLevel, 7) << at.x;
    EXPECT_EQ(M().playerCurrentHealth, 12) << at.x;
    EXPECT_EQ(M().questOpponentsDefeated, 9) << at.x;
    int entries = 0;
    for (quest::Node* n : M().ActiveMap()->GetComponentsInChildren<quest::Node>(true)) {
      EXPECT_EQ(n->selectable, n->isFirstNode) << n->gameObject().name();
      // Adds 1 for each entry. The total must be above zero, or the loop would also pass on a map
      // with no nodes or no way in.
      entries += n->isFirstNode;
    }
    EXPECT_GT(entries, 0);
    bool said = false;
    for (const auto& l : device.TakeNewLogLines())
      said |= l.find("resuming at its starting point") != std::string::npos;
    EXPECT_TRUE(said) << at.x;
  }
}

TEST_F(QuestModeManagerTest, ASaveWritesEveryKeyThenFlushesOnce) {
  Open();
  M().playerLevel = 4;
  M().playerMaxHealth = 23;
  M().playerCurrentHealth = 11;
  M().playerPower = 5;
  M().currentEXP = 2;
  M().expNeeded = 10;
  M().currentMap = 2;
  // Places the token at once instead of letting it glide, so the stored coordinates can be
  // compared with exact numbers.
  Token().PlaceAt({321, 234, 0});
  M().Save();
  // Nothing written after the flush: the store holds one whole save.
  EXPECT_FALSE(settings.Dirty());
  const std::pair<const char*, int> ints[] = {
      {"QuestResume", 1},          {"SavedCurrentMap", 2}, {"PlayerLevel", 4}, {"PlayerMaxHealth", 23},
      {"PlayerCurrentHealth", 11}, {"PlayerPow", 5},       {"CurrentEXP", 2},  {"EXPNeeded", 10}};
  for (const auto& [key, value] : ints) EXPECT_EQ(settings.GetInt(key), value) << key;
  EXPECT_EQ(settings.GetInt("SavedCurrentMapNumber"), M().currentMapNumber);
  EXPECT_FLOAT_EQ(settings.GetFloat("PlayerPositionX"), 321);
  EXPECT_FLOAT_EQ(settings.GetFloat("PlayerPositionY"), 234);
}

TEST_F(QuestModeManagerTest, LevelUpHelpersAndTheTokensGlide) {
  Open();
  // From full health, 20 of 20, the health helper has to lift both numbers to 21; raising the
  // maximum alone would leave the player one short.
  M().playerMaxHealth = M().playerCurrentHealth = 20;
  M().LevelUpHealth();
  EXPECT_EQ(M().playerLevel, 2);
  EXPECT_EQ(M().playerMaxHealth, 21);
  EXPECT_EQ(M().playerCurrentHealth, 21);
  M().LevelUpPower();
  EXPECT_EQ(M().playerLevel, 3);
  EXPECT_EQ(M().playerPower, 3);
  // The token closes on its target by moveSpeed x frame time of what is left.
  Token().PlaceAt({0, 0, 0});
  Token().targetPoint = {100, 0, 0};
  Frames(1, 0.1f);
  // Half the way in one frame of 0.1 s means a moveSpeed of 5: 100 x 5 x 0.1 = 50. A second such
  // frame would cover half of the rest and reach 75.
  EXPECT_NEAR(Token().gameObject().localPosition.x, 50, 1e-3);
}

// The map's stat panel shows the statistics as they are, whoever changed
// them and however: a driver's or a test's plain write as much as a reward.
TEST_F(QuestModeManagerTest, TheStatPanelShowsEveryStatisticAsItIs) {
  Open();
  struct Row {
    // Pointers to members pair each statistic with its label, so one loop can write and compare
    // them all.
    int quest::QuestModeManager::*value;
    platform::Ref<platform::TextLabel> quest::QuestModeManager::*label;
  } rows[] = {
      {&quest::QuestModeManager::playerLevel, &quest::QuestModeManager::playerLevelText},
      {&quest::QuestModeManager::playerCurrentHealth, &quest::QuestModeManager::playerHealthText},
      {&quest::QuestModeManager::playerMaxHealth, &quest::QuestModeManager::playerMaxHealthText},
      {&quest::QuestModeManager::playerPower, &quest::QuestModeManager::playerPowerText},
      {&quest::QuestModeManager::currentEXP, &quest::QuestModeManager::currentEXPText},
      {&quest::QuestModeManager::expNeeded, &quest::QuestModeManager::expNeededText},
  };
  int value = 40;
  for (const Row& r : rows) {
    // The values run from 41 to 46, one for each statistic, so a label tied to the wrong field
    // shows a wrong number by the last pass.
    M().*r.value = ++value;
    // A plain write tells the label nothing; the text catches up during the next frame.
    Frames(1);
    for (const Row& each : rows)
      EXPECT_EQ((M().*each.label)->text, std::to_string(M().*each.value)) << "after setting " << value;
  }
}

// After a battle the panel comes back with the health the fighter has, not
// the health it took into the battle.
TEST_F(QuestModeManagerTest, ThePanelComesBackFromABattleWithTheHealthLeft) {
  Open();
  quest::Node& node = NodeAt(ActiveMap() + "Node01");
  node.nodeType = quest::Node::kMinor;
  node.expToGive = 3;
  // Two steps, so the end of the battle moves on to the post-battle screen instead of completing
  // the node.
  Current(node, {&Obj("battle"), &Obj("postBattle")});
  Obj("battle").SetActive(true);
  Run(0.2f);
  auto* battle = quest::QuestBattleController::instance.get(E());
  // Damage comes off the manager's own health: 15 - 6 = 9, the number the panel has to show once
  // it is back.
  M().playerCurrentHealth = 15;
  battle->PlayerTakesDamage(6);
  Run(0.5f);
  battle->opponent->EndBattle();
  Frames(1);
  ASSERT_TRUE(Obj("postBattle").activeSelf());
  ASSERT_TRUE(Obj("mapUIHolder").activeSelf());
  EXPECT_EQ(M().playerHealthText->text, "9");
}

// No banner of a node's steps lies over the stat panel.
TEST_F(QuestModeManagerTest, NoBannerCoversTheStatPanel) {
  Open();
  auto box = [](const platform::GameObject& o) {
    const auto* v = o.GetComponent<platform::Visual>();
    const auto p = o.WorldPosition();
    // The world position is taken as the centre, so half the size goes to either side. The order
    // is low x, low y, high x, high y, which the comparison below relies on.
    return std::array<float, 4>{p.x - v->width / 2, p.y - v->height / 2, p.x + v->width / 2, p.y + v->height / 2};
  };
  const auto panel = box(Obj("mapUIHolder"));
  for (const char* banner : {"bossIntroRibbon", "newMapBannerRibbon"}) {
    const auto b = box(Obj(banner));
    // Two boxes are apart as soon as one ends before the other begins on either axis. Shared edges
    // count as apart: a banner starting at x 200 passes beside a panel ending at 200.
    const bool apart = b[0] >= panel[2] || b[2] <= panel[0] || b[1] >= panel[3] || b[3] <= panel[1];
    EXPECT_TRUE(apart) << banner << " from x " << b[0] << " to " << b[2] << " covers the panel, which ends at x "
                       << panel[2];
  }
}

}  // namespace
