#pragma once

#include <cstdint>

namespace sound {

// Deterministic white noise and dice for synthesis, so every start-up makes
// the same sounds; a different seed makes a different variant of a cue.
class NoiseSource {
 public:
  explicit NoiseSource(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (state_ == 0) state_ = 1;
  }

  std::uint32_t NextBits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 32);
  }
  // White noise in [-1, 1).
  float White() { return static_cast<float>(static_cast<std::int32_t>(NextBits())) * (1.0f / 2147483648.0f); }
  // Uniform in [lo, hi).
  float Range(float lo, float hi) {
    return lo + (hi - lo) * (static_cast<float>(NextBits() >> 8) * (1.0f / 16777216.0f));
  }
  // Whole number in [lo, hi].
  int Pick(int lo, int hi) { return lo + static_cast<int>(NextBits() % static_cast<std::uint32_t>(hi - lo + 1)); }

 private:
  std::uint64_t state_;
};

}  // namespace sound
