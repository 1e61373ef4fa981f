#pragma once

#include "core/sound_cue_relays.h"
#include "duel/fighter_flags.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
}  // namespace platform

namespace duel {

class Timer;

// The computer-controlled fighter of the local duel.
class PlayerTwoController : public platform::Behaviour<PlayerTwoController>,
                            public FighterFlags,
                            public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "PlayerTwoController";

  PlayerTwoController();

  void Start() override;
  void Update() override;

  static void Bind(platform::Binder<PlayerTwoController>& b);

  platform::Ref<platform::Animator> anim;
  platform::Ref<Timer> timer;
  // The last resolved exchange was a draw, and its height ("SHIKATSU" only).
  bool lastRoundDraw = false;
  bool lastRoundHighDraw = false, lastRoundMidDraw = false, lastRoundLowDraw = false;

 protected:
  void RestartClock() override;
  void RefreshOpponentMarkers() override;
};

}  // namespace duel
