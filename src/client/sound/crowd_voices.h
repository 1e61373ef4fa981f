#pragma once

#include <utility>
#include <vector>

#include "client/sound/canvas.h"
#include "client/sound/noise_source.h"

namespace sound {

// A crowd of voices: talkers, each a buzzing voiced source chopped into
// syllables, sung through shared vowel formants that wander, over a bed of
// breath noise. Murmurs, cheers and gasps are this with different settings.
struct CrowdSettings {
  int talkers = 16;
  float pitchLow = 100.0f;   // Hz, the lowest voice
  float pitchHigh = 240.0f;  // Hz, the highest voice
  float pitchGlide = 0.0f;   // relative pitch rise at the level's peak (cheers rise)
  float syllableMin = 0.12f;
  float syllableMax = 0.3f;
  float gapMin = 0.05f;
  float gapMax = 0.5f;
  float formant1 = 600.0f;  // vowel centres around which the groups wander
  float formant2 = 1200.0f;
  float vowelSpread = 0.25f;
  float breath = 0.3f;    // noise bed relative to the voices
  float claps = 0.0f;     // claps per second at full level
  float whistles = 0.0f;  // whistles per second at full level
  // Level over time, (seconds, level) breakpoints; constant 1 when empty.
  std::vector<std::pair<float, float>> level;
};

void RenderCrowd(Canvas& c, const CrowdSettings& s, NoiseSource& noise);

}  // namespace sound
