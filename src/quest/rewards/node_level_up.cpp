/*
 * Runs the rest step of a quest node. Showing it heals the player in full, announces the points
 * healed and at once passes control to the current node. The three buttons are a separate path:
 * each changes one player stat and ends in Reward, which refreshes the UI, slides the panel out
 * and sets levelUpGiven, so that further presses do nothing until the step is shown again.
 */
#include "quest/rewards/node_level_up.h"

#include <string>

#include "core/sound_cue_relays.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text_label.h"
#include "quest/map/node.h"
#include "quest/progress/quest_mode_manager.h"

namespace quest {

void NodeLevelUp::OnEnable() {
  // One rest step serves every rest node: each rest offers its reward afresh.
  levelUpGiven = false;
  auto* manager = QuestModeManager::instance.get(engine());
  if (!manager) return;
  // Taken before the heal overwrites current health: with 13 of 20 points the label reads "+7 HP",
  // and at full health "+0 HP".
  const int healed = manager->playerMaxHealth - manager->playerCurrentHealth;
  manager->playerCurrentHealth = manager->playerMaxHealth;
  manager->UpdateUI();
  if (platform::GameObject* text = healText.get()) {
    // Built on the number: GCC 12 at -O3 warns falsely of an overlap in `"+" + std::string`.
    if (auto* label = text->GetComponent<platform::TextLabel>())
      label->text = std::to_string(healed).insert(0, 1, '+') + " HP";
    // Switched off and on again so that a text still active from an earlier rest is enabled
    // afresh.
    text->SetActive(false);
    text->SetActive(true);
  }
  core::PlayRandomCue(engine(), core::Cue::kQuestPoint);
  NextStep();
}

void NodeLevelUp::Reward() {
  if (auto* manager = QuestModeManager::instance.get(engine())) manager->UpdateUI();
  if (auto* a = anim.get()) a->SetTrigger("slideout");
  levelUpGiven = true;
}

void NodeLevelUp::HealButton() {
  auto* manager = QuestModeManager::instance.get(engine());
  // One reward per showing: after the first press this flag turns the other two buttons away as
  // well.
  if (levelUpGiven || !manager) return;
  manager->playerCurrentHealth = manager->playerMaxHealth;
  Reward();
}

void NodeLevelUp::PlusHealthButton() {
  auto* manager = QuestModeManager::instance.get(engine());
  if (levelUpGiven || !manager) return;
  ++manager->playerMaxHealth;
  Reward();
}

void NodeLevelUp::PlusPowButton() {
  auto* manager = QuestModeManager::instance.get(engine());
  if (levelUpGiven || !manager) return;
  ++manager->playerPower;
  Reward();
}

void NodeLevelUp::NextStep() {
  auto* manager = QuestModeManager::instance.get(engine());
  // The node is looked up through the manager at the time of the call; without a manager or a
  // current node nothing advances.
  if (Node* node = manager ? manager->currentNode.get() : nullptr) node->NextStep();
}

void NodeLevelUp::Bind(platform::Binder<NodeLevelUp>& b) {
  b.Op("HealButton", &NodeLevelUp::HealButton)
      .Op("PlusHealthButton", &NodeLevelUp::PlusHealthButton)
      .Op("PlusPowButton", &NodeLevelUp::PlusPowButton)
      .Op("NextStep", &NodeLevelUp::NextStep);
  b.Field("levelUpGiven", &NodeLevelUp::levelUpGiven);
}

}  // namespace quest
