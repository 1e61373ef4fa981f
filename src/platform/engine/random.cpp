#include "platform/engine/random.h"

#include <utility>

namespace platform {

// Our own mapping from the generator's bits, so a seed gives the same duel on
// every standard library.
std::uint64_t Random::Below(std::uint64_t n) {
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % n);
  std::uint64_t x;
  do {
    x = gen_();
  } while (x >= limit);
  return x % n;
}

int Random::Range(int a, int b) {
  if (a > b) std::swap(a, b);
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  return static_cast<int>(a + static_cast<std::int64_t>(Below(span)));
}

int Random::RangeExclusive(int a, int b) {
  if (b <= a) return a;
  return Range(a, b - 1);
}

float Random::Value(float a, float b) {
  // 24 random bits over [0, 2^24] so both ends can be drawn.
  const double unit = static_cast<double>(Below((1u << 24) + 1)) / static_cast<double>(1u << 24);
  return static_cast<float>(a + (static_cast<double>(b) - a) * unit);
}

}  // namespace platform
