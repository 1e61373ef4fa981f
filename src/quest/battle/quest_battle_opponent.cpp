/*
 * Plays the opponent's half of a quest battle. Enabling it registers it with the controller,
 * clears its flags and reads the current node's style; later a call to SelectAttack draws one
 * attack and the stance shown for it. The stance and the dead flag reach the animator on every
 * Update, while the attack flags stay out of that push and are read through Attacking. DealDamage
 * passes the node's power on to the controller, and EndBattle records the win before it moves the
 * node on.
 */
#include "quest/battle/quest_battle_opponent.h"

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

// Turns a drawn index into an attack height; the stance tables use the same high, mid, low order
// and must keep to it.
constexpr Height kHeights[3] = {Height::kHigh, Height::kMid, Height::kLow};

core::RelayProfile OpponentProfile() {
  core::RelayProfile p;
  p.floor = core::Floor::kSoft;
  p.hit.vibrate = p.hit.shake = true;
  return p;
}

QuestBattleController* Controller(const platform::Engine& engine) {
  return QuestBattleController::instance.get(engine);
}

}  // namespace

QuestBattleOpponent::QuestBattleOpponent() : QuestFighterRelays(OpponentProfile()) {}

void QuestBattleOpponent::OnEnable() {
  // The round clock reaches this opponent through the controller, so it has to register before the
  // lead-in ends.
  if (auto* c = Controller(engine())) c->opponent = this;
  dead = justHit = changedAttack = false;
  idleHigh = idleMid = idleLow = false;
  attackHigh = attackMid = attackLow = false;
  const Node* node = CurrentNode(engine());
  const int style = node ? node->opponentDifficulty : 0;
  // Style 1 always starts tricky, style 2 on an even draw, and style 0 or a null node never.
  tricky = style == 1 || (style == 2 && engine().random().Range(0, 1) == 1);
  RestartAnimator(anim.get());
  PushParams();
}

// A change of mind still pending when the battle ended belongs to that battle.
void QuestBattleOpponent::OnDisable() { CancelInvoke(); }

void QuestBattleOpponent::Update() { PushParams(); }

void QuestBattleOpponent::PushParams() {
  // Names and values pair by index, so a new flag needs both at the same position.
  static constexpr const char* kNames[] = {"dead", "idlehigh", "idlemid", "idlelow"};
  const bool values[] = {dead, idleHigh, idleMid, idleLow};
  params_.Push(anim.get(), kNames, values);
}

bool QuestBattleOpponent::Attacking(Height h) const { return FlagAt(attackHigh, attackMid, attackLow, h); }

void QuestBattleOpponent::SetAttack(Height h) { SetOnly(attackHigh, attackMid, attackLow, h); }

void QuestBattleOpponent::SetIdle(Height h) { SetOnly(idleHigh, idleMid, idleLow, h); }

// One draw picks both halves, which keeps them in line with the table: with kTrickyStance a draw
// of 1 attacks mid and shows low.
void QuestBattleOpponent::Pick(const Height (&stanceFor)[3]) {
  const int r = engine().random().Range(0, 2);
  Set(kHeights[r], stanceFor[r]);
}

void QuestBattleOpponent::RandomAttackWithMatchingIdle() { Pick(kMatchingStance); }

void QuestBattleOpponent::RandomTrickyAttack() { Pick(kTrickyStance); }

void QuestBattleOpponent::CounterAttack() {
  Pick(kCounterStance);
  // Spends the hit, so the next selection goes back to the tricky or honest choice unless the flag
  // is set again.
  justHit = false;
}

void QuestBattleOpponent::SelectAttack() {
  const Node* node = CurrentNode(engine());
  switch (node ? node->opponentDifficulty : 0) {
    case 0:
      RandomAttackWithMatchingIdle();
      return;
    case 1:
      RandomTrickyAttack();
      return;
    default:
      break;
  }
  // Any style but 0 and 1 gets here, and a hit just taken outranks the tricky setting.
  if (justHit)
    CounterAttack();
  else if (tricky)
    RandomTrickyAttack();
  else
    RandomAttackWithMatchingIdle();
  if (tricky && !changedAttack && engine().random().RangeExclusive(0, 4) == 0) {
    // A change of mind: a moment later it picks again, this time honestly.
    tricky = false;
    // Blocks a second change of mind until the flag is cleared, as OnEnable does.
    changedAttack = true;
    Invoke("SelectAttack", engine().random().Value(0.5f, 1.5f));
  }
}

// The clock calls this between rounds; only style 2 is redrawn, so style 1 stays tricky.
void QuestBattleOpponent::RandomTricky() {
  const Node* node = CurrentNode(engine());
  if (node && node->opponentDifficulty == 2) tricky = engine().random().Range(0, 1) == 1;
}

void QuestBattleOpponent::DealDamage() {
  const Node* node = CurrentNode(engine());
  auto* controller = Controller(engine());
  int damage = node ? node->opponentPower : 0;
  // A minor node's opponent doubles its damage one time in four, any other one time in two. A
  // power of 3 then deals 6.
  const int odds = node && node->nodeType == Node::kMinor ? 4 : 2;
  if (engine().random().RangeExclusive(0, odds) == 0) {
    if (controller) Replay(controller->opponentCrit.get());
    damage *= 2;
  }
  if (controller) controller->PlayerTakesDamage(damage);
}

void QuestBattleOpponent::EndBattle() {
  Node* node = CurrentNode(engine());
  if (auto* music = QuestMusicManager::instance.get(engine())) {
    if (node && node->bossNode)
      music->CutToMapMusic();
    else
      music->FadeInMapDrums();
  }
  if (auto* manager = QuestModeManager::instance.get(engine())) {
    // The count rises before NextStep, because the node sends it to the leaderboard when it
    // completes.
    ++manager->questOpponentsDefeated;
    engine().settings().SetInt("QuestOpponentsDefeated", manager->questOpponentsDefeated);
  }
  if (node) node->playerWon = true;
  NextStep();
}

void QuestBattleOpponent::NextStep() {
  if (Node* node = CurrentNode(engine())) node->NextStep();
}

void QuestBattleOpponent::Bind(platform::Binder<QuestBattleOpponent>& b) {
  using O = QuestBattleOpponent;
  b.Op("SelectAttack", &O::SelectAttack)
      .Op("RandomAttackWithMatchingIdle", &O::RandomAttackWithMatchingIdle)
      .Op("RandomTrickyAttack", &O::RandomTrickyAttack)
      .Op("CounterAttack", &O::CounterAttack)
      .Op("RandomTricky", &O::RandomTricky)
      .Op("DealDamage", &O::DealDamage)
      .Op("EndBattle", &O::EndBattle)
      .Op("NextStep", &O::NextStep)
      .Op("AttackHighIdleHigh", &O::AttackHighIdleHigh)
      .Op("AttackHighIdleMid", &O::AttackHighIdleMid)
      .Op("AttackHighIdleLow", &O::AttackHighIdleLow)
      .Op("AttackMidIdleHigh", &O::AttackMidIdleHigh)
      .Op("AttackMidIdleMid", &O::AttackMidIdleMid)
      .Op("AttackMidIdleLow", &O::AttackMidIdleLow)
      .Op("AttackLowIdleHigh", &O::AttackLowIdleHigh)
      .Op("AttackLowIdleMid", &O::AttackLowIdleMid)
      .Op("AttackLowIdleLow", &O::AttackLowIdleLow)
      .Op("AttackHigh", &O::AttackHigh)
      .Op("AttackMid", &O::AttackMid)
      .Op("AttackLow", &O::AttackLow)
      .Op("IdleHigh", &O::IdleHigh)
      .Op("IdleMid", &O::IdleMid)
      .Op("IdleLow", &O::IdleLow);
  BindRelays(b);
  b.Field("dead", &O::dead)
      .Field("idleHigh", &O::idleHigh)
      .Field("idleMid", &O::idleMid)
      .Field("idleLow", &O::idleLow)
      .Field("attackHigh", &O::attackHigh)
      .Field("attackMid", &O::attackMid)
      .Field("attackLow", &O::attackLow)
      .Field("tricky", &O::tricky)
      .Field("justHit", &O::justHit)
      .Field("changedAttack", &O::changedAttack);
}

}  // namespace quest
