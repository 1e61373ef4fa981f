#pragma once

#include "client/sound/canvas.h"

namespace sound {

// A blade cutting the air, also every screen transition.
Canvas SwordSwoosh(int rate, int variant);
// The quest's panels appearing: soft whooshes and chimes.
Canvas QuestPanel(int rate, int variant);
// A quest point: a bright coin-like blip.
Canvas QuestPoint(int rate);
// Table entries the game never plays: a quiet plain tone, so the table is whole.
Canvas QuietTone(int rate, int variant);

}  // namespace sound
