/*
 * Runs a quest fight on one reusable object. Enabling it clears what the last fight showed, picks
 * the fighters to show, copies the opponent's numbers from the current node and fills the labels.
 * RoundResult compares the two attacks and fires animation triggers but changes no health; that
 * happens in PlayerTakesDamage and OpponentTakesDamage, which mark a fighter dead at zero. The
 * player's health is kept in QuestModeManager, the opponent's here. EndBattle is a call of its own
 * that resets the run and leads to the main menu.
 */
#include "quest/battle/quest_battle_controller.h"

#include <algorithm>
#include <string>

#include "core/screen_transition.h"
#include "duel/fighter_flags.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text_label.h"
#include "quest/battle/quest_battle_opponent.h"
#include "quest/battle/quest_battle_player.h"
#include "quest/battle/quest_battle_timer.h"
#include "quest/flow/quest_transition_controller.h"
#include "quest/map/node.h"
#include "quest/music/quest_music_manager.h"
#include "quest/progress/quest_mode_manager.h"
#include "quest/progress/quest_ui.h"

namespace quest {
namespace {

using duel::Height;

constexpr Height kHeights[3] = {Height::kHigh, Height::kMid, Height::kLow};
// Indexed by the numeric value of Height, so the words must stand in the enum's order.
constexpr const char* kHeightWords[3] = {"high", "mid", "low"};

// Joins prefix and word with nothing between: "hit" and "mid" give "hitmid". The animators'
// trigger names must match this exactly.
std::string TriggerName(const char* prefix, Height h) {
  return prefix + std::string(kHeightWords[static_cast<int>(h)]);
}

void Trigger(platform::Animator* a, const std::string& name) {
  if (a) a->SetTrigger(name);
}

void Hide(const std::vector<platform::Ref<platform::GameObject>>& objects) {
  for (const auto& o : objects) {
    if (o) o->SetActive(false);
  }
}

// An empty list returns before a number is drawn. If the chosen reference is empty, nothing is
// shown and no second draw is made.
void ShowOneOf(platform::Engine& e, const std::vector<platform::Ref<platform::GameObject>>& objects) {
  if (objects.empty()) return;
  const int r = e.random().RangeExclusive(0, static_cast<int>(objects.size()));
  if (platform::GameObject* o = objects[static_cast<std::size_t>(r)].get()) o->SetActive(true);
}

}  // namespace

// Every value other than 0 and 1, negative ones included, reads as adaptive.
const char* StyleName(int opponentDifficulty) {
  switch (opponentDifficulty) {
    case 0:
      return "HONEST";
    case 1:
      return "TRICKY";
    default:
      return "ADAPTIVE";
  }
}

void QuestBattleController::Awake() { instance.Set(*this); }

void QuestBattleController::OnEnable() {
  // One battle object serves every fight node: whatever the last battle
  // showed is hidden before this one chooses.
  Hide(playerCharacters);
  Hide(opponentCharacters);
  Hide(climates);
  core::SetActiveAll({gameOverScreen.get(), playerCrit.get(), opponentCrit.get(), pauseScreen.get()}, false);
  // Cleared before the characters are activated below, so a reference set during that activation
  // is kept. While either is null, RoundResult decides nothing.
  player = nullptr;
  opponent = nullptr;

  Node* node = CurrentNode(engine());
  if (auto* music = QuestMusicManager::instance.get(engine())) {
    if (node && node->bossNode)
      music->CutToBossMusic();
    else
      music->FadeInBattleDrums();
  }
  // A climate index outside the list leaves all climates hidden: with three entries, 0 to 2 show
  // one, while -1 or 3 shows none.
  if (!climates.empty() && node && node->nodeClimate >= 0 && node->nodeClimate < static_cast<int>(climates.size())) {
    if (platform::GameObject* climate = climates[static_cast<std::size_t>(node->nodeClimate)].get()) {
      climate->SetActive(true);
    }
  }
  ChoosePlayer();
  ChooseOpponent();
  // Must come before UpdateUI, which draws these fields. Without a node they keep their previous
  // values.
  if (node) {
    opponentLevel = node->opponentLevel;
    opponentHealth = node->opponentHealth;
    opponentPower = node->opponentPower;
  }
  UpdateUI();
}

void QuestBattleController::ChoosePlayer() { ShowOneOf(engine(), playerCharacters); }

void QuestBattleController::ChooseOpponent() { ShowOneOf(engine(), opponentCharacters); }

void QuestBattleController::UpdateUI() {
  if (auto* manager = QuestModeManager::instance.get(engine())) {
    ShowNumber(playerLevelText.get(), manager->playerLevel);
    ShowNumber(playerHealthText.get(), manager->playerCurrentHealth);
    ShowNumber(playerPowerText.get(), manager->playerPower);
  }
  ShowNumber(opponentLevelText.get(), opponentLevel);
  ShowNumber(opponentHealthText.get(), opponentHealth);
  ShowNumber(opponentPowerText.get(), opponentPower);
  if (auto* style = opponentStyleText.get()) {
    Node* node = CurrentNode(engine());
    style->text = node ? StyleName(node->opponentDifficulty) : "";
  }
}

// Heights are tried in the order high, mid, low, and the first one each fighter is attacking with
// decides the round, so at most one pair of triggers fires per call. Different heights where the
// player's does not beat the opponent's count as the player being hit.
void QuestBattleController::RoundResult() {
  QuestBattlePlayer* p = player.get();
  QuestBattleOpponent* o = opponent.get();
  if (o) o->changedAttack = false;
  if (p && o) {
    for (Height mine : kHeights) {
      if (!p->Attacking(mine)) continue;
      for (Height theirs : kHeights) {
        if (!o->Attacking(theirs)) continue;
        if (mine == theirs) {
          Trigger(p->anim.get(), TriggerName("draw", mine));
          Trigger(o->anim.get(), TriggerName("draw", theirs));
        } else if (duel::Beats(mine, theirs)) {
          Trigger(p->anim.get(), TriggerName("attack", mine));
          Trigger(o->anim.get(), TriggerName("hit", theirs));
          o->justHit = true;
        } else {
          Trigger(p->anim.get(), TriggerName("hit", mine));
          Trigger(o->anim.get(), TriggerName("attack", theirs));
        }
        return;
      }
    }
  }
  // Reached when a fighter is absent or has no attack at any height. A decided round has already
  // returned and leaves the timer alone.
  engine().Log("Round Result not Accounted For");
  if (auto* t = timer.get()) t->ResetTimer();
}

// Counts on its own copy of the health, all within this call, so the label ends at the final
// value: health 3 with damage 5 writes 2, 1, 0, 0, 0. Damage of zero or less leaves the label
// untouched.
void QuestBattleController::CountDown(platform::TextLabel* label, int damage, int health) {
  for (int i = 0; i < damage; ++i) {
    health = std::max(health - 1, 0);
    ShowNumber(label, health);
  }
}

void QuestBattleController::UpdatePlayerHealthOverTime(int damage, int currentPlayerHealth) {
  CountDown(playerHealthText.get(), damage, currentPlayerHealth);
}

void QuestBattleController::UpdateOpponentHealthOverTime(int damage, int currentOpponentHealth) {
  CountDown(opponentHealthText.get(), damage, currentOpponentHealth);
}

void QuestBattleController::PlayerTakesDamage(int damage) {
  auto* manager = QuestModeManager::instance.get(engine());
  if (!manager) return;
  // The label counts down from the health before the hit, so this precedes the subtraction. With
  // health 10 and damage 3 both end at 7; in the other order the label would end at 4.
  UpdatePlayerHealthOverTime(damage, manager->playerCurrentHealth);
  manager->playerCurrentHealth = std::max(manager->playerCurrentHealth - damage, 0);
  if (manager->playerCurrentHealth < 1) {
    if (auto* p = player.get()) p->dead = true;
  }
}

void QuestBattleController::OpponentTakesDamage(int damage) {
  UpdateOpponentHealthOverTime(damage, opponentHealth);
  // The unclamped result decides death and the clamped one is stored: health 4 with damage 6 gives
  // -2, so 0 is kept and the opponent is marked dead.
  const int h = opponentHealth - damage;
  opponentHealth = std::max(h, 0);
  if (h <= 0) {
    if (auto* o = opponent.get()) o->dead = true;
  }
}

void QuestBattleController::EndBattle() {
  auto& s = engine().settings();
  s.SetInt("QuestResume", 0);
  s.SetInt("SavedNodeComplete", 0);
  if (auto* manager = QuestModeManager::instance.get(engine())) {
    // The card tells the run as it stood, before the count goes back to 0.
    ShowNumber(runMapText.get(), manager->currentMap);
    ShowNumber(runDefeatedText.get(), manager->questOpponentsDefeated);
    ShowNumber(runLevelText.get(), manager->playerLevel);
    manager->savedNodeComplete = false;
    manager->loadingIn = false;
    manager->questOpponentsDefeated = 0;
  }
  // Outside the manager check, so the stored count is reset even when no manager exists.
  s.SetInt("QuestOpponentsDefeated", 0);
  if (auto* music = QuestMusicManager::instance.get(engine())) music->StopAllMusic();
  if (auto* screen = gameOverScreen.get()) screen->SetActive(true);
  Invoke("LoadMainMenu", 0.5f);
}

void QuestBattleController::LoadMainMenu() { engine().LoadScene(kMainMenuScene); }

void QuestBattleController::PauseButton() {
  engine().SetTimeScale(0);
  core::SetActiveAll({pauseScreen.get()}, true);
}

void QuestBattleController::ResumeButton() {
  engine().SetTimeScale(1);
  core::SetActiveAll({pauseScreen.get()}, false);
}

void QuestBattleController::ExitButton() {
  // PauseButton stopped time on the engine, not on this object, so the scale is restored before
  // leaving the battle.
  engine().SetTimeScale(1);
  LeaveQuest(*this);
}

void QuestBattleController::Bind(platform::Binder<QuestBattleController>& b) {
  // A Button looks operations up by these names when it is bound, so renaming one means changing
  // every binding that uses it.
  b.Op("ChoosePlayer", &QuestBattleController::ChoosePlayer)
      .Op("ChooseOpponent", &QuestBattleController::ChooseOpponent)
      .Op("UpdateUI", &QuestBattleController::UpdateUI)
      .Op("RoundResult", &QuestBattleController::RoundResult)
      .Op("EndBattle", &QuestBattleController::EndBattle)
      .Op("LoadMainMenu", &QuestBattleController::LoadMainMenu)
      .Op("PauseButton", &QuestBattleController::PauseButton)
      .Op("ResumeButton", &QuestBattleController::ResumeButton)
      .Op("ExitButton", &QuestBattleController::ExitButton);
  b.Field("opponentLevel", &QuestBattleController::opponentLevel)
      .Field("opponentHealth", &QuestBattleController::opponentHealth)
      .Field("opponentPower", &QuestBattleController::opponentPower);
}

}  // namespace quest
