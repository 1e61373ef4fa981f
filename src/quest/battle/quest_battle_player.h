#pragma once

#include "platform/anim/bool_params.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "quest/battle/quest_fighter_relays.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace quest {

// The player's fighter in a quest battle: picks an attack, arms a critical
// hit in the window its strike clip opens, deals its power on impact.
class QuestBattlePlayer : public platform::Behaviour<QuestBattlePlayer>, public QuestFighterRelays {
 public:
  static constexpr const char* kTypeName = "QuestBattlePlayer";

  QuestBattlePlayer();
  QuestBattlePlayer(const QuestBattlePlayer&) = default;
  ~QuestBattlePlayer() override = default;

  void OnEnable() override;
  void Update() override;

  void AttackHigh() { Attack(duel::Height::kHigh); }
  void AttackMid() { Attack(duel::Height::kMid); }
  void AttackLow() { Attack(duel::Height::kLow); }
  void CritButton();
  void ActivateCritButton();
  void DeactivateCritButton();
  void DealDamage();
  void ResetTimer();
  void EndBattle();

  // The chosen attack (the first flag set, high to low); none without one.
  bool Attacking(duel::Height h) const;

  static void Bind(platform::Binder<QuestBattlePlayer>& b);

  platform::Ref<platform::Animator> anim;
  bool dead = false;
  bool attackHigh = false, attackMid = false, attackLow = false;
  bool criticalHit = false;
  platform::Ref<platform::GameObject> critButton;
  bool critButtonPressed = false;

 protected:
  platform::Component& CueOwner() override { return *this; }

 private:
  void Attack(duel::Height h);
  void PushParams();
  platform::BoolParams params_;
};

}  // namespace quest
