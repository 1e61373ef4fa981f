#pragma once

#include "core/sound_cue_relays.h"
#include "platform/engine/component.h"

namespace duel {

// A lying opponent's tell: a short effect at the height of its taunt. Its
// own clip plays the sword-draw cue and hides the object again, so the tell
// can be shown in a later round.
class lie_tell : public platform::Behaviour<lie_tell>, public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "lie_tell";

  void DeactivateSceneObject();

  static void Bind(platform::Binder<lie_tell>& b);
};

}  // namespace duel
