#pragma once

#include "core/sound_cue_relays.h"
#include "platform/engine/component.h"

namespace menus {

// The sound cues of the rules pages' character, called by its clips; the
// pages stand on the dojo's soft floor.
class Rules_CharacterSounds : public platform::Behaviour<Rules_CharacterSounds>, public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "Rules_CharacterSounds";

  Rules_CharacterSounds() : SoundCueRelays({core::Floor::kSoft, {}, {}}) {}

  static void Bind(platform::Binder<Rules_CharacterSounds>& b) { BindRelays(b); }
};

}  // namespace menus
