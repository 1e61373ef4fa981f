#pragma once

namespace sound {

// Table sine: synthesis calls it for every partial of every sample, where
// std::sin would dominate the start-up time. Phase is in cycles (1.0 = 2 pi).
float FastSine(float cycles);

}  // namespace sound
