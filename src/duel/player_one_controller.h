#pragma once

#include <string>

#include "core/sound_cue_relays.h"
#include "duel/fighter_flags.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace duel {

class Timer;

// The player's fighter in the local arena: the flag set written by the taunt
// and attack bars and by the round clock, mirrored onto its animations.
class PlayerOneController : public platform::Behaviour<PlayerOneController>,
                            public FighterFlags,
                            public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "PlayerOneController";

  PlayerOneController();

  void Start() override;
  void Update() override;

  static void Bind(platform::Binder<PlayerOneController>& b);

  std::string matchResults;
  platform::Ref<platform::Animator> anim;
  platform::Ref<Timer> timer;

 protected:
  void RestartClock() override;
  void RefreshOpponentMarkers() override;
};

}  // namespace duel
