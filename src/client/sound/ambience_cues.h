#pragma once

#include "client/sound/canvas.h"

namespace sound {

// The arenas' places, each a seamless loop; variants are different takes.
// Woods: wind in the trees with birds singing.
Canvas WoodsAmbience(int rate, int variant);
// Docks: water lapping at the piles, gulls, creaking timber.
Canvas DocksAmbience(int rate, int variant);
// Dojo: a quiet room, wind outside and a wind chime.
Canvas DojoAmbience(int rate, int variant);

}  // namespace sound
