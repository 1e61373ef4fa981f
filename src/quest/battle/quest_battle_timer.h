#pragma once

#include "platform/anim/bool_params.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
}

namespace quest {

// The quest battle's round clock: the local clock's lead-in and display bands,
// a first countdown of 2-5 whole seconds and later ones of 3.9-5.9, the
// opponent's one choice when the lead-in ends.
class QuestBattleTimer : public platform::Behaviour<QuestBattleTimer> {
 public:
  static constexpr const char* kTypeName = "QuestBattleTimer";

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void SetupTimer();
  void RoundResults();
  void ResetTimer();

  static void Bind(platform::Binder<QuestBattleTimer>& b);

  platform::Ref<platform::Animator> anim;
  bool timer00 = false, timer05 = false, timer04 = false, timer03 = false, timer02 = false, timer01 = false;
  bool timerGo = false;
  bool roundResultsTriggered = false;
  bool opponentAttackSelected = false;
  float countdown = 5.9f;
  float countdownToCountdown = 3.0f;

 private:
  // The first round's values as set on the scene: a battle object that serves
  // many nodes starts every battle from them.
  float firstCountdown_ = 5.9f, firstLeadIn_ = 3.0f;
  // The display bands of the clock's values, and the bands onto its animator.
  void Bands();
  void PushParams();
  platform::BoolParams params_;
};

}  // namespace quest
