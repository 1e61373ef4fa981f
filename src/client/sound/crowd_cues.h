#pragma once

#include "client/sound/canvas.h"

namespace sound {

// The arena's spectators.
// A short burst reacting to a clash or a hit: cheers (even variants) or gasps (odd).
Canvas CrowdReaction(int rate, int variant);
// The crowd talking among themselves: a seamless loop.
Canvas CrowdMurmur(int rate, int variant);
// The crowd cheering a winner: swells, roars with claps and whistles, settles.
Canvas WinningCrowd(int rate, int variant);

}  // namespace sound
