/*
 * Declares the opponent around two separate groups of three flags, the attack it will strike with
 * and the stance it shows. The named setters and the random pickers all go through SetAttack and
 * SetIdle, which leave exactly one flag set in a group. The stance tables at the end are what
 * makes a picker honest, tricky or countering.
 */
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

// The opponent: shows a stance that may or may not be its attack, by its style
// (0 honest, 1 tricky, 2 adaptive).
class QuestBattleOpponent : public platform::Behaviour<QuestBattleOpponent>, public QuestFighterRelays {
 public:
  static constexpr const char* kTypeName = "QuestBattleOpponent";

  QuestBattleOpponent();
  QuestBattleOpponent(const QuestBattleOpponent&) = default;
  ~QuestBattleOpponent() override = default;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void SelectAttack();
  void RandomAttackWithMatchingIdle();
  void RandomTrickyAttack();
  void CounterAttack();
  void RandomTricky();
  void DealDamage();
  void EndBattle();
  void NextStep();

  // These nine set attack and stance together without a draw; the six after them change one group
  // and leave the other as it was.
  void AttackHighIdleHigh() { Set(duel::Height::kHigh, duel::Height::kHigh); }
  void AttackHighIdleMid() { Set(duel::Height::kHigh, duel::Height::kMid); }
  void AttackHighIdleLow() { Set(duel::Height::kHigh, duel::Height::kLow); }
  void AttackMidIdleHigh() { Set(duel::Height::kMid, duel::Height::kHigh); }
  void AttackMidIdleMid() { Set(duel::Height::kMid, duel::Height::kMid); }
  void AttackMidIdleLow() { Set(duel::Height::kMid, duel::Height::kLow); }
  void AttackLowIdleHigh() { Set(duel::Height::kLow, duel::Height::kHigh); }
  void AttackLowIdleMid() { Set(duel::Height::kLow, duel::Height::kMid); }
  void AttackLowIdleLow() { Set(duel::Height::kLow, duel::Height::kLow); }
  void AttackHigh() { SetAttack(duel::Height::kHigh); }
  void AttackMid() { SetAttack(duel::Height::kMid); }
  void AttackLow() { SetAttack(duel::Height::kLow); }
  void IdleHigh() { SetIdle(duel::Height::kHigh); }
  void IdleMid() { SetIdle(duel::Height::kMid); }
  void IdleLow() { SetIdle(duel::Height::kLow); }

  // False for every height while no attack flag is set, as between OnEnable and the first
  // selection.
  bool Attacking(duel::Height h) const;

  static void Bind(platform::Binder<QuestBattleOpponent>& b);

  platform::Ref<platform::Animator> anim;
  bool dead = false;
  bool idleHigh = false, idleMid = false, idleLow = false;
  bool attackHigh = false, attackMid = false, attackLow = false;
  // Style 2 loses this on a change of mind and draws it again between rounds.
  bool tricky = false;
  // Makes style 2 counter at its next selection, which clears it.
  bool justHit = false;
  bool changedAttack = false;

 protected:
  // The relays shake the camera through this component's engine.
  platform::Component& CueOwner() override { return *this; }

 private:
  // One of the three pickers: r from 0-2 gives the attack; the table, the stance.
  void Pick(const duel::Height (&stanceFor)[3]);
  void Set(duel::Height attack, duel::Height idle) {
    SetAttack(attack);
    SetIdle(idle);
  }
  void SetAttack(duel::Height h);
  void SetIdle(duel::Height h);
  void PushParams();
  platform::BoolParams params_;
};

// The stance each picker shows for attack high, mid, low.
inline constexpr duel::Height kMatchingStance[3] = {duel::Height::kHigh, duel::Height::kMid, duel::Height::kLow};
// Each stance is one height below its attack, wrapping round: a low attack shows high.
inline constexpr duel::Height kTrickyStance[3] = {duel::Height::kMid, duel::Height::kLow, duel::Height::kHigh};
// One height above the attack instead, wrapping round: a high attack shows low.
inline constexpr duel::Height kCounterStance[3] = {duel::Height::kLow, duel::Height::kHigh, duel::Height::kMid};

}  // namespace quest
