#pragma once

#include "client/sound/canvas.h"

namespace sound {

// The dojo master's reactions, as voiced tones: a falling growl for a wrong
// move, a rising bright pair for a good one.
Canvas MasterWrong(int rate, int variant);
Canvas MasterGood(int rate, int variant);

}  // namespace sound
