#pragma once

#include "core/sound_cue_relays.h"
#include "platform/engine/ref.h"

namespace platform {
class Component;
}

namespace duel {

struct ArenaChoice;
class CameraShake;

// The sound-cue relays in their arena form: the floor and the crowd follow
// the arena shown, and the shake runs on the fighter that struck. Carriers
// differ in which cues add the crowd, vibration and shake (their profile).
class ArenaCueRelays : public core::SoundCueRelays {
 public:
  platform::Ref<CameraShake> cameraShake;

 protected:
  explicit ArenaCueRelays(core::RelayProfile profile) : core::SoundCueRelays(profile) {}
  ArenaCueRelays(const ArenaCueRelays&) = default;
  ArenaCueRelays& operator=(const ArenaCueRelays&) = default;
  ~ArenaCueRelays() override = default;

  // The component that runs the shake.
  virtual platform::Component& CueOwner() = 0;
  // The carrier's arena selector, once it is known.
  virtual const ArenaChoice* ChosenArena() const = 0;

  core::Floor CueFloor() const override;
  bool InCrowdArena() const override;
  void ShakeCamera() override;
};

}  // namespace duel
