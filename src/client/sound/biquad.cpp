/*
 * Turns a frequency and a Q into the coefficients that the filters' Process methods apply to each
 * sample. The three biquad shapes share ShapeFor and differ only in the numerator they pass to
 * Set.
 */
#include "client/sound/biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {
namespace {

struct Shape {
  float cosW;
  float alpha;
};

// Keeps the frequency below half the sample rate (at most 21600 Hz at 48 kHz), beyond which alpha
// would turn negative, and keeps q off zero for the division.
Shape ShapeFor(float sampleRate, float freq, float q) {
  const float nyquistSafe = std::clamp(freq, 10.0f, sampleRate * 0.45f);
  const float w = 2.0f * std::numbers::pi_v<float> * nyquistSafe / sampleRate;
  return {std::cos(w), std::sin(w) / (2.0f * std::max(q, 0.05f))};
}

}  // namespace

// Dividing by a0 here spares Process a division per sample.
void Biquad::Set(float b0, float b1, float b2, float a0, float a1, float a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::LowPass(float sampleRate, float freq, float q) {
  const Shape s = ShapeFor(sampleRate, freq, q);
  Set((1 - s.cosW) / 2, 1 - s.cosW, (1 - s.cosW) / 2, 1 + s.alpha, -2 * s.cosW, 1 - s.alpha);
}

void Biquad::HighPass(float sampleRate, float freq, float q) {
  const Shape s = ShapeFor(sampleRate, freq, q);
  Set((1 + s.cosW) / 2, -(1 + s.cosW), (1 + s.cosW) / 2, 1 + s.alpha, -2 * s.cosW, 1 - s.alpha);
}

void Biquad::BandPass(float sampleRate, float freq, float q) {
  const Shape s = ShapeFor(sampleRate, freq, q);
  Set(s.alpha, 0, -s.alpha, 1 + s.alpha, -2 * s.cosW, 1 - s.alpha);
}

void OnePole::LowPass(float sampleRate, float freq) {
  a_ = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * freq / sampleRate);
}

}  // namespace sound
