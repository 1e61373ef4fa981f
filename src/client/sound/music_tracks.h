#pragma once

#include "client/sound/canvas.h"

namespace sound {

// The game's music. Looping tracks are rendered on a wrapping canvas, so the
// notes ringing past the end fall onto the start and the loop has no seam.
// The three map layers share one tempo and length so they loop in step.
Canvas MainMenuMusic(int rate);
// Tense drums building through a round's countdown, ending on a big hit.
Canvas CountdownMusic(int rate);
Canvas MapMusicBase(int rate);
Canvas MapMusicDrums(int rate);
Canvas MapMusicBattleDrums(int rate);
Canvas BossMusic(int rate);

// Length of the three map layers in seconds.
double MapMusicSeconds();

}  // namespace sound
