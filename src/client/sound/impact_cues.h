#pragma once

#include "client/sound/canvas.h"

namespace sound {

// Bodies and feet: the thuds of the fighters. `variant` seeds the variation,
// so cues of one range differ from each other.
Canvas BodyFall(int rate, int variant);
// Wood or stone floor: a sharp click on a short resonant knock.
Canvas FootstepHard(int rate, int variant, bool running);
// Dirt, grass or tatami: a muffled thud with a brush of grit.
Canvas FootstepSoft(int rate, int variant, bool running);
// A blade meeting a body: a heavy thud under a quick slicing hiss.
Canvas BladeHit(int rate, int variant);

}  // namespace sound
