/*
 * Counts a round down in two stages and starts the two events that hang on it. Update runs the
 * lead-in first and then the countdown: the end of the lead-in makes the opponent choose, the end
 * of the countdown asks the controller for the round's result. A latch for each event stops it
 * from repeating on later frames, and ResetTimer clears both for the next round.
 */
#include "quest/battle/quest_battle_timer.h"

#include "duel/timer.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "quest/battle/quest_battle_controller.h"
#include "quest/battle/quest_battle_opponent.h"
#include "quest/battle/quest_battle_player.h"

namespace quest {
// Keeps the scene's values before Update counts them down, so that OnEnable can restore them.
void QuestBattleTimer::Awake() {
  firstCountdown_ = countdown;
  firstLeadIn_ = countdownToCountdown;
}

void QuestBattleTimer::OnEnable() {
  countdown = firstCountdown_;
  countdownToCountdown = firstLeadIn_;
  roundResultsTriggered = false;
  opponentAttackSelected = false;
  // The clock shows the lead-in at once, not the last battle's final band.
  Bands();
  PushParams();
  // The 0.1 seconds pass within the default 3-second lead-in, so the countdown is replaced before
  // it starts to run.
  Invoke("SetupTimer", 0.1f);
}

void QuestBattleTimer::SetupTimer() {
  if (auto* controller = QuestBattleController::instance.get(engine())) controller->timer = this;
  countdown = static_cast<float>(engine().random().Range(2, 5));
}

void QuestBattleTimer::Update() {
  const float dt = engine().deltaTime();
  countdownToCountdown -= dt;
  auto* controller = QuestBattleController::instance.get(engine());
  // Strictly below 0, while the countdown already runs at exactly 0; in that case the choice falls
  // one frame after the start.
  if (countdownToCountdown < 0 && !opponentAttackSelected) {
    if (QuestBattleOpponent* opponent = controller ? controller->opponent.get() : nullptr) opponent->SelectAttack();
    // Set even when no opponent was found, so the choice is not retried.
    opponentAttackSelected = true;
  }
  // The frame that ends the lead-in takes its whole length off the countdown: a lead-in of 0.01
  // and a frame of 0.03 cost the countdown 0.03.
  if (countdownToCountdown <= 0) countdown -= dt;
  Bands();
  if (countdown <= 0 && !roundResultsTriggered) {
    RoundResults();
    roundResultsTriggered = true;
  }
  PushParams();
}

void QuestBattleTimer::Bands() {
  timer00 = countdownToCountdown > 0;
  // The same display bands as the local clock.
  const duel::StageFlags f = duel::StageFor(countdown, countdownToCountdown);
  timer05 = f.timer05;
  timer04 = f.timer04;
  timer03 = f.timer03;
  timer02 = f.timer02;
  timer01 = f.timer01;
  timerGo = f.timerGo;
}

void QuestBattleTimer::PushParams() {
  static constexpr const char* kNames[] = {"timer00", "timer05", "timer04", "timer03", "timer02", "timer01", "timerGo"};
  const bool values[] = {timer00, timer05, timer04, timer03, timer02, timer01, timerGo};
  params_.Push(anim.get(), kNames, values);
}

void QuestBattleTimer::RoundResults() {
  if (auto* controller = QuestBattleController::instance.get(engine())) controller->RoundResult();
}

void QuestBattleTimer::ResetTimer() {
  // Later rounds get 3 seconds here, whatever lead-in the scene set for the first.
  countdownToCountdown = 3;
  countdown = engine().random().Value(3.9f, 5.9f);
  roundResultsTriggered = false;
  auto* controller = QuestBattleController::instance.get(engine());
  // Redrawn before the next selection, which reads the result.
  if (QuestBattleOpponent* opponent = controller ? controller->opponent.get() : nullptr) opponent->RandomTricky();
  opponentAttackSelected = false;
}

void QuestBattleTimer::Bind(platform::Binder<QuestBattleTimer>& b) {
  b.Op("SetupTimer", &QuestBattleTimer::SetupTimer)
      .Op("RoundResults", &QuestBattleTimer::RoundResults)
      .Op("ResetTimer", &QuestBattleTimer::ResetTimer);
  b.Field("timer00", &QuestBattleTimer::timer00)
      .Field("timer05", &QuestBattleTimer::timer05)
      .Field("timer04", &QuestBattleTimer::timer04)
      .Field("timer03", &QuestBattleTimer::timer03)
      .Field("timer02", &QuestBattleTimer::timer02)
      .Field("timer01", &QuestBattleTimer::timer01)
      .Field("timerGo", &QuestBattleTimer::timerGo)
      .Field("roundResultsTriggered", &QuestBattleTimer::roundResultsTriggered)
      .Field("opponentAttackSelected", &QuestBattleTimer::opponentAttackSelected)
      .Field("countdown", &QuestBattleTimer::countdown)
      .Field("countdownToCountdown", &QuestBattleTimer::countdownToCountdown);
}

}  // namespace quest
