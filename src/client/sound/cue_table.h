#pragma once

#include <string>
#include <vector>

#include "client/sound/canvas.h"
#include "client/sound/clip.h"
#include "core/sound_cues.h"

namespace sound {

// How one clip of the catalogue is made. An alias names another recipe whose
// clip it shares: the arena starts the crowd and ambience loops through effect
// entries and stops them through the named sources, so both must be one sound.
struct Recipe {
  std::string id;
  ClipKind kind = ClipKind::kEffect;
  bool loop = false;
  Canvas (*make)(int rate, int variant) = nullptr;
  int variant = 0;
  std::string aliasOf;  // when set, `make` is unused
};

// A clip for every row of the game's cue table (core/sound_cues.h), in the
// order they are best made: the short effect cues first, then the menu
// music, then the rest.
std::vector<Recipe> CueTable();

// "sfx00" .. "sfx72".
using core::EffectId;

}  // namespace sound
