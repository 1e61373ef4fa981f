/*
 * Pays out a won node's EXP and leads on to the next step. OnEnable clears the last payout's
 * display, remembers the current node and schedules a coroutine that moves points one by one from
 * the node to the player. The coroutine then schedules either the reward screen, if a level was
 * gained, or NextStep. A reward button changes the player's stats and goes through Reward to the
 * same NextStep.
 */
#include "quest/rewards/quest_post_battle_screen_controller.h"

#include <string>

#include "core/audio_manager.h"
#include "core/screen_transition.h"
#include "core/sound_cue_relays.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text_label.h"
#include "quest/map/node.h"
#include "quest/progress/quest_mode_manager.h"
#include "quest/progress/quest_ui.h"

namespace quest {
namespace {

constexpr float kBeforePayout = 1.0f;
constexpr float kPerPoint = 0.1f;
constexpr float kAfterPayout = 1.0f;

}  // namespace

void QuestPostBattleScreenController::OnEnable() {
  // One screen serves every node: the banner and the rewards of the last
  // payout go before this one starts.
  core::SetActiveAll({levelUpText.get(), levelUpScreen.get()}, false);
  core::PlayRandomCue(engine(), core::Cue::kQuestPanel);
  auto* manager = QuestModeManager::instance.get(engine());
  // Kept for the whole payout, so that the points and the final NextStep concern the same node
  // even if the manager's current node changes meanwhile.
  node = manager ? manager->currentNode.get() : nullptr;
  if (manager) core::SetActiveAll({manager->mapUIHolder.get()}, true);
  UpdateText();
  Invoke("AnimateEXPGain", kBeforePayout);
}

void QuestPostBattleScreenController::UpdateText() {
  if (Node* n = node.get()) ShowNumber(expEarnedText.get(), n->expToGive);
  if (auto* manager = QuestModeManager::instance.get(engine())) {
    ShowNumber(currentExpText.get(), manager->currentEXP);
    ShowNumber(expNeededText.get(), manager->expNeeded);
  }
}

void QuestPostBattleScreenController::AnimateEXPGain() { StartCoroutine(AnimateEXPGainCO()); }

platform::Routine QuestPostBattleScreenController::AnimateEXPGainCO() {
  Node* n = node.get();
  // Fixed before the loop, because expToGive itself shrinks with each point paid.
  const int e = n ? n->expToGive : 0;
  for (int i = 0; i < e; ++i) {
    auto* manager = QuestModeManager::instance.get(engine());
    // Looked up again for each point, since the manager or the node may have gone during the wait;
    // the payout then ends there.
    if (!manager || !(n = node.get())) co_return;
    ++manager->currentEXP;
    // The point is moved, not copied: what has been paid is no longer on the node, so showing the
    // screen again cannot pay it twice.
    --n->expToGive;
    ShowNumber(expEarnedText.get(), n->expToGive);
    ShowNumber(currentExpText.get(), manager->currentEXP);
    manager->UpdateUI();
    // Checked after every single point, so resetting to zero loses no surplus. With 8 of 10 EXP
    // and 5 points to pay, the second point reaches 10, the level rises, and the other three count
    // towards the new level.
    if (manager->currentEXP >= manager->expNeeded) {
      core::PlayRandomCue(engine(), core::Cue::kQuestPoint);
      core::SetActiveAll({levelUpText.get()}, true);
      ++manager->playerLevel;
      manager->currentEXP = 0;
      // Needs the level already raised above, as the threshold is that of the new level.
      manager->expNeeded = ExpNeededFor(manager->playerLevel);
      UpdateText();
    }
    co_await platform::Seconds{kPerPoint};
  }
  if (auto* manager = QuestModeManager::instance.get(engine())) manager->UpdateUI();
  const platform::GameObject* banner = levelUpText.get();
  // The banner doubles as the record of a level gained: OnEnable hides it and only a level-up
  // shows it. Several levels in one payout still lead to one reward screen.
  Invoke(banner && banner->activeSelf() ? "ActivateLevelUpScreen" : "NextStep", kAfterPayout);
}

void QuestPostBattleScreenController::ActivateLevelUpScreen() {
  core::PlayRandomCue(engine(), core::Cue::kQuestPanel);
  core::SetActiveAll({levelUpScreen.get()}, true);
}

void QuestPostBattleScreenController::NextStep() {
  core::PlayRandomCue(engine(), core::Cue::kQuestPanel);
  if (Node* n = node.get()) n->NextStep();
}

void QuestPostBattleScreenController::Reward() {
  core::PlayRandomCue(engine(), core::Cue::kQuestPoint);
  if (auto* manager = QuestModeManager::instance.get(engine())) manager->UpdateUI();
  NextStep();
}

void QuestPostBattleScreenController::HealButton() {
  auto* manager = QuestModeManager::instance.get(engine());
  if (!manager) return;
  manager->playerCurrentHealth = manager->playerMaxHealth;
  Reward();
}

void QuestPostBattleScreenController::PlusHealthButton() {
  auto* manager = QuestModeManager::instance.get(engine());
  if (!manager) return;
  ++manager->playerMaxHealth;
  // Current health rises with the maximum, so 12 of 20 becomes 13 of 21 and the missing points
  // stay the same.
  ++manager->playerCurrentHealth;
  Reward();
}

void QuestPostBattleScreenController::PlusPowButton() {
  auto* manager = QuestModeManager::instance.get(engine());
  if (!manager) return;
  ++manager->playerPower;
  Reward();
}

void QuestPostBattleScreenController::Bind(platform::Binder<QuestPostBattleScreenController>& b) {
  using C = QuestPostBattleScreenController;
  b.Op("UpdateText", &C::UpdateText)
      .Op("AnimateEXPGain", &C::AnimateEXPGain)
      .Op("ActivateLevelUpScreen", &C::ActivateLevelUpScreen)
      .Op("NextStep", &C::NextStep)
      .Op("HealButton", &C::HealButton)
      .Op("PlusHealthButton", &C::PlusHealthButton)
      .Op("PlusPowButton", &C::PlusPowButton);
}

}  // namespace quest
