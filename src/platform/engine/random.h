#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The game's one source of randomness; tests seed it. Every draw is uniform.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void Seed(std::uint64_t seed) { gen_.seed(seed); }

  // Whole number in [a, b], both ends included (a > b is read as [b, a]).
  int Range(int a, int b);
  // Whole number in [a, b), b excluded; a when the range is empty.
  int RangeExclusive(int a, int b);
  // Real number in [a, b].
  float Value(float a, float b);

 private:
  std::uint64_t Below(std::uint64_t n);  // uniform in [0, n), n > 0
  std::mt19937_64 gen_;
};

}  // namespace platform
