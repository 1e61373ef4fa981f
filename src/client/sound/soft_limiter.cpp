#include "client/sound/soft_limiter.h"

#include <algorithm>
#include <cmath>

namespace sound {

SoftLimiter::SoftLimiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(ceiling), knee_(ceiling * 0.8f), release_(1.0f - std::exp(-1.0f / (releaseSeconds * sampleRate))) {}

float SoftLimiter::Shape(float x) const {
  // Linear below the knee, then a tanh curve that only approaches the ceiling.
  const float a = std::abs(x);
  if (a <= knee_) return x;
  const float room = ceiling_ - knee_;
  const float shaped = knee_ + room * std::tanh((a - knee_) / room);
  return x < 0 ? -shaped : shaped;
}

void SoftLimiter::Process(float* samples, int frames, int channels) {
  for (int f = 0; f < frames; ++f) {
    float* frame = samples + static_cast<std::ptrdiff_t>(f) * channels;
    float peak = 0.0f;
    for (int c = 0; c < channels; ++c) {
      if (!std::isfinite(frame[c])) frame[c] = 0.0f;
      peak = std::max(peak, std::abs(frame[c]));
    }
    // Aim the peak at a point halfway up the knee's curve: loud, still round.
    const float limit = knee_ + (ceiling_ - knee_) * 0.5f;
    const float needed = peak > limit ? limit / peak : 1.0f;
    if (needed < gain_) {
      gain_ = needed;
    } else {
      gain_ += (std::min(1.0f, needed) - gain_) * release_;
    }
    for (int c = 0; c < channels; ++c) frame[c] = Shape(frame[c] * gain_);
  }
}

}  // namespace sound
