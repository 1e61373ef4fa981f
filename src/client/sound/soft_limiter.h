#pragma once

namespace sound {

// Keeps a mix inside [-1, 1] without clipping: gain drops at once when the
// mix would pass the ceiling and recovers smoothly, and a gentle saturating
// knee rounds off what is left, so a pile-up of cues gets quieter, not harsh.
class SoftLimiter {
 public:
  explicit SoftLimiter(int sampleRate = 48000, float ceiling = 0.95f, float releaseSeconds = 0.12f);

  // Limits `frames` interleaved frames of `channels` in place.
  void Process(float* samples, int frames, int channels);
  float Gain() const { return gain_; }

 private:
  float Shape(float x) const;
  float ceiling_;
  float knee_;
  float release_;
  float gain_ = 1.0f;
};

}  // namespace sound
