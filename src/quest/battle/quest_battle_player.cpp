/*
 * Holds the player's attack choice and critical hit and turns them into damage. Picking an attack
 * replaces the previous choice, and nothing here clears it after a strike; only the dead flag is
 * pushed to the animator. DealDamage takes its power from the quest manager and closes the
 * critical window, while the controller applies the damage. ResetTimer and EndBattle also go
 * through the controller, which OnEnable gives a reference to this fighter.
 */
#include "quest/battle/quest_battle_player.h"

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"
#include "quest/battle/crit_text_behavior.h"
#include "quest/battle/quest_battle_controller.h"
#include "quest/battle/quest_battle_timer.h"
#include "quest/map/node.h"
#include "quest/music/quest_music_manager.h"
#include "quest/progress/quest_mode_manager.h"

namespace quest {
namespace {

using duel::Height;

core::RelayProfile PlayerProfile() {
  core::RelayProfile p;
  p.floor = core::Floor::kSoft;
  // Clash feedback is switched on here and not in the opponent's profile.
  p.clash.vibrate = p.clash.shake = true;
  p.hit.vibrate = p.hit.shake = true;
  return p;
}

QuestBattleController* Controller(const platform::Engine& engine) {
  return QuestBattleController::instance.get(engine);
}

}  // namespace

QuestBattlePlayer::QuestBattlePlayer() : QuestFighterRelays(PlayerProfile()) {}

void QuestBattlePlayer::OnEnable() {
  if (auto* c = Controller(engine())) c->player = this;
  // A fighter shown for a new battle starts it clean and attacks mid
  // unless the player chooses.
  dead = false;
  attackHigh = attackLow = false;
  // One flag has to be set, or Attacking would be false for every height in a round without a
  // choice.
  attackMid = true;
  criticalHit = critButtonPressed = false;
  if (auto* button = critButton.get()) button->SetActive(false);
  RestartAnimator(anim.get());
  PushParams();
}

void QuestBattlePlayer::Update() { PushParams(); }

void QuestBattlePlayer::PushParams() {
  static constexpr const char* kNames[] = {"dead"};
  const bool values[] = {dead};
  params_.Push(anim.get(), kNames, values);
}

void QuestBattlePlayer::Attack(Height h) { SetOnly(attackHigh, attackMid, attackLow, h); }

bool QuestBattlePlayer::Attacking(Height h) const { return FlagAt(attackHigh, attackMid, attackLow, h); }

// The first press arms the critical hit and the second takes it back. critButtonPressed then stays
// set, so further presses cannot arm it again until DealDamage or OnEnable clears it.
void QuestBattlePlayer::CritButton() {
  if (criticalHit || critButtonPressed) {
    criticalHit = false;
  } else {
    criticalHit = true;
    critButtonPressed = true;
  }
}

void QuestBattlePlayer::ActivateCritButton() {
  if (auto* button = critButton.get()) button->SetActive(true);
}

void QuestBattlePlayer::DeactivateCritButton() {
  if (auto* button = critButton.get()) button->SetActive(false);
}

void QuestBattlePlayer::DealDamage() {
  DeactivateCritButton();
  auto* manager = QuestModeManager::instance.get(engine());
  auto* controller = Controller(engine());
  // Without a manager the strike still goes through, with 0 damage. A power of 4 deals 8 when the
  // critical hit is armed.
  int damage = manager ? manager->playerPower : 0;
  if (criticalHit) {
    if (controller) Replay(controller->playerCrit.get());
    damage *= 2;
  }
  if (controller) controller->OpponentTakesDamage(damage);
  // Both flags are cleared after every strike, so a critical hit has to be armed afresh for the
  // next one.
  criticalHit = false;
  critButtonPressed = false;
}

void QuestBattlePlayer::ResetTimer() {
  auto* controller = Controller(engine());
  // The timer registers itself a moment after it is enabled, so the controller may have none yet.
  if (QuestBattleTimer* t = controller ? controller->timer.get() : nullptr) t->ResetTimer();
}

void QuestBattlePlayer::EndBattle() {
  // The loss is marked before the controller ends the battle, and the node is not advanced here.
  if (Node* node = CurrentNode(engine())) node->playerWon = false;
  if (auto* controller = Controller(engine())) controller->EndBattle();
}

void QuestBattlePlayer::Bind(platform::Binder<QuestBattlePlayer>& b) {
  b.Op("AttackHigh", &QuestBattlePlayer::AttackHigh)
      .Op("AttackMid", &QuestBattlePlayer::AttackMid)
      .Op("AttackLow", &QuestBattlePlayer::AttackLow)
      .Op("CritButton", &QuestBattlePlayer::CritButton)
      .Op("ActivateCritButton", &QuestBattlePlayer::ActivateCritButton)
      .Op("DeactivateCritButton", &QuestBattlePlayer::DeactivateCritButton)
      .Op("DealDamage", &QuestBattlePlayer::DealDamage)
      .Op("ResetTimer", &QuestBattlePlayer::ResetTimer)
      .Op("EndBattle", &QuestBattlePlayer::EndBattle);
  BindRelays(b);
  b.Field("dead", &QuestBattlePlayer::dead)
      .Field("attackHigh", &QuestBattlePlayer::attackHigh)
      .Field("attackMid", &QuestBattlePlayer::attackMid)
      .Field("attackLow", &QuestBattlePlayer::attackLow)
      .Field("criticalHit", &QuestBattlePlayer::criticalHit)
      .Field("critButtonPressed", &QuestBattlePlayer::critButtonPressed);
  // The attack toggles light from these, as the duel's do.
  b.Field("highAttackSelected", &QuestBattlePlayer::attackHigh)
      .Field("midAttackSelected", &QuestBattlePlayer::attackMid)
      .Field("lowAttackSelected", &QuestBattlePlayer::attackLow);
}

}  // namespace quest
