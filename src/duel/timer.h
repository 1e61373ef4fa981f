#pragma once

#include "duel/round_clock.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace duel {

class PlayerOneController;
class PlayerTwoController;

// The local arena's round clock: the shared clock against the computer
// opponent. It keeps both fighters' health in the resume keys.
class Timer : public platform::Behaviour<Timer>, public RoundClock {
 public:
  static constexpr const char* kTypeName = "Timer";

  void Awake() override;
  void Start() override;
  void Update() override;

  void RoundResults() override;

  static void Bind(platform::Binder<Timer>& b) { BindClock(b); }

  platform::Ref<PlayerOneController> P1;
  platform::Ref<PlayerTwoController> P2;
};

}  // namespace duel
