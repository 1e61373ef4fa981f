#pragma once

// The quest scene on the test engine, with handles on its pieces.

#include <string>

#include "platform/anim/animator.h"
#include "platform/engine/game_object.h"
#include "quest/battle/quest_battle_controller.h"
#include "quest/battle/quest_battle_opponent.h"
#include "quest/battle/quest_battle_player.h"
#include "quest/map/node.h"
#include "quest/map/node_starting_point.h"
#include "quest/map/quest_mode_player.h"
#include "quest/progress/quest_mode_manager.h"
#include "quest/rewards/node_level_up.h"
#include "support/game_test.h"

namespace quest_test {

class QuestTest : public testing_support::GameTest {
 protected:
  // Opens the quest and lets the map's nodes roll (0.1 s after it shows).
  void Open() {
    Load("Quest");
    Run(0.3f);
  }
  quest::QuestModeManager& M() { return *quest::QuestModeManager::instance.get(E()); }
  quest::QuestModePlayer& Token() { return *quest::QuestModePlayer::instance.get(E()); }
  platform::GameObject& Obj(const std::string& name) {
    platform::GameObject* o = E().Find(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  quest::Node& NodeAt(const std::string& name) { return *Obj(name).GetComponent<quest::Node>(); }
  // The active map's name ("map1" ...).
  std::string ActiveMap() {
    platform::GameObject* map = M().ActiveMap();
    return map ? map->name() : "";
  }
  // Makes `node` the current node with exactly `steps` as its content.
  void Current(quest::Node& node, std::vector<platform::Ref<platform::GameObject>> steps) {
    node.steps = std::move(steps);
    node.numberOfSteps = static_cast<int>(node.steps.size());
    node.currentStep = 0;
    M().currentNode = &node;
  }
};

}  // namespace quest_test
