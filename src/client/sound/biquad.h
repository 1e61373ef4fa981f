#pragma once

namespace sound {

// Second-order filter (the usual cookbook shapes). Coefficients may be reset
// between samples to sweep a filter.
class Biquad {
 public:
  void LowPass(float sampleRate, float freq, float q);
  void HighPass(float sampleRate, float freq, float q);
  // Constant 0 dB peak gain band-pass.
  void BandPass(float sampleRate, float freq, float q);

  float Process(float x) {
    const float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void Reset() { z1_ = z2_ = 0.0f; }

 private:
  void Set(float b0, float b1, float b2, float a0, float a1, float a2);
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float z1_ = 0, z2_ = 0;
};

// One-pole smoother: cheap low-pass for "muffled" and for control signals.
class OnePole {
 public:
  void LowPass(float sampleRate, float freq);
  float Process(float x) {
    y_ += a_ * (x - y_);
    return y_;
  }
  float Value() const { return y_; }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

}  // namespace sound
