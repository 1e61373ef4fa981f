#pragma once

#include "client/sound/canvas.h"

namespace sound {

// Steel on steel: a bright impact ringing with inharmonic partials.
Canvas SwordClash(int rate, int variant);
// A blade leaving its scabbard: a rising metallic scrape ending in a ring.
Canvas SwordDraw(int rate, int variant);
// The master's instruction cue: a struck temple bell.
Canvas InstructionBell(int rate);

}  // namespace sound
