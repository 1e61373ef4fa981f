#pragma once

#include <array>
#include <span>

#include "duel/fighter_flags.h"
#include "duel/vocabulary.h"
#include "platform/anim/bool_params.h"
#include "platform/engine/ref.h"
#include "platform/engine/type_info.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace duel {

// What the local and the online round clocks share: the three-second lead-in,
// the countdown from 5.9 s published as stage flags, the one resolution of
// each round by the combat rule, and both fighters' hit points with their
// markers. Carriers decide where the fighters come from and what a lost point
// also does.
class RoundClock {
 public:
  platform::Ref<platform::Animator> anim;
  bool resultCode01Done = false;
  bool timer00 = false, timer05 = false, timer04 = false, timer03 = false, timer02 = false, timer01 = false;
  bool timerGo = false;
  float countdown = 5.9f;
  float countdownToCountdown = 3.0f;
  int PlayerOneMaxHealth = 3, PlayerTwoMaxHealth = 3;
  int PlayerOneCurrentHealth = 0, PlayerTwoCurrentHealth = 0;
  platform::Ref<platform::GameObject> PlayerOneHP01, PlayerOneHP02, PlayerOneHP03;
  platform::Ref<platform::GameObject> PlayerTwoHP01, PlayerTwoHP02, PlayerTwoHP03;

  void ResetTimer();
  void UpdatePlayerOneHealth();
  void UpdatePlayerTwoHealth();

  template <class T>
  static void BindClock(platform::Binder<T>& b);

 protected:
  RoundClock() = default;
  RoundClock(const RoundClock&) = default;
  RoundClock& operator=(const RoundClock&) = default;
  virtual ~RoundClock() = default;

  // One frame: lead-in, countdown, stage flags, the resolution at zero (once
  // a round), then the stage flags onto the display's animator.
  void Tick(float dt);
  virtual void RoundResults() = 0;

  // One exchange of the rule, for the carrier's own bookkeeping.
  struct Exchange {
    Height one, two;
    bool draw;
    bool playerOneLost;  // when not a draw
    int loserHealth;     // after the point was taken
  };
  // Marks the round resolved and compares the two selected attacks: a draw,
  // or a point taken with the hit and attack flags (death and win flags at
  // 0). A side without a selected attack, or a missing fighter, resolves
  // nothing. Returns the exchanges in the order they were taken (valid until
  // the next call).
  std::span<const Exchange> Resolve(FighterFlags* one, FighterFlags* two);

 private:
  void PushStageFlags();
  platform::BoolParams stageParams_;
  // One exchange at most for each pair of heights; kept here so that a round
  // resolves without the heap.
  std::array<Exchange, 9> exchanges_{};
};

// The stage flags as a function of both countdowns (windows with 0.1 s gaps).
struct StageFlags {
  bool timer05, timer04, timer03, timer02, timer01, timerGo;
};
StageFlags StageFor(float countdown, float countdownToCountdown);

template <class T>
void RoundClock::BindClock(platform::Binder<T>& b) {
  b.Op("ResetTimer", &T::ResetTimer).Op("RoundResults", &T::RoundResults);
  b.Field("resultCode01Done", &RoundClock::resultCode01Done)
      .Field("timer00", &RoundClock::timer00)
      .Field("timer05", &RoundClock::timer05)
      .Field("timer04", &RoundClock::timer04)
      .Field("timer03", &RoundClock::timer03)
      .Field("timer02", &RoundClock::timer02)
      .Field("timer01", &RoundClock::timer01)
      .Field("timerGo", &RoundClock::timerGo)
      .Field("countdown", &RoundClock::countdown)
      .Field("countdownToCountdown", &RoundClock::countdownToCountdown)
      .Field("PlayerOneMaxHealth", &RoundClock::PlayerOneMaxHealth)
      .Field("PlayerTwoMaxHealth", &RoundClock::PlayerTwoMaxHealth)
      .Field("PlayerOneCurrentHealth", &RoundClock::PlayerOneCurrentHealth)
      .Field("PlayerTwoCurrentHealth", &RoundClock::PlayerTwoCurrentHealth);
}

}  // namespace duel
