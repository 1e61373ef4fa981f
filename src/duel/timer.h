#pragma once

#include "platform/anim/bool_params.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace duel {

class PlayerOneController;
class PlayerTwoController;

// The local arena's round clock: a three-second lead-in, a countdown from
// 5.9 s published as stage flags, and the one resolution of each round by
// the combat rule, which takes hit points and raises both fighters' outcome
// flags. It keeps both fighters' health in the resume keys.
class Timer : public platform::Behaviour<Timer> {
 public:
  static constexpr const char* kTypeName = "Timer";

  void Awake() override;
  void Start() override;
  void Update() override;

  void ResetTimer();
  void RoundResults();

  static void Bind(platform::Binder<Timer>& b);

  platform::Ref<platform::Animator> anim;
  bool resultCode01Done = false;
  bool timer00 = false, timer05 = false, timer04 = false, timer03 = false, timer02 = false, timer01 = false;
  bool timerGo = false;
  float countdown = 5.9f;
  float countdownToCountdown = 3.0f;
  platform::Ref<PlayerOneController> P1;
  platform::Ref<PlayerTwoController> P2;
  int PlayerOneMaxHealth = 3, PlayerTwoMaxHealth = 3;
  int PlayerOneCurrentHealth = 0, PlayerTwoCurrentHealth = 0;
  platform::Ref<platform::GameObject> PlayerOneHP01, PlayerOneHP02, PlayerOneHP03;
  platform::Ref<platform::GameObject> PlayerTwoHP01, PlayerTwoHP02, PlayerTwoHP03;

 private:
  void ComputeStageFlags();
  void PushStageFlags();
  platform::BoolParams stageParams_;
};

// The stage flags as a function of both countdowns (windows with 0.1 s gaps).
struct StageFlags {
  bool timer05, timer04, timer03, timer02, timer01, timerGo;
};
StageFlags StageFor(float countdown, float countdownToCountdown);

}  // namespace duel
