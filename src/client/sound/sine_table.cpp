/*
 * Looks sines up in a table built on first use, blending linearly between neighbouring entries.
 */
#include "client/sound/sine_table.h"

#include <array>
#include <cmath>
#include <numbers>

namespace sound {
namespace {

constexpr int kSize = 4096;

const std::array<float, kSize + 1>& Table() {
  static const std::array<float, kSize + 1> table = [] {
    std::array<float, kSize + 1> t{};
    for (int i = 0; i <= kSize; ++i) {
      t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSize));
    }
    return t;
  }();
  return table;
}

}  // namespace

float FastSine(float cycles) {
  const auto& t = Table();
  // Truncation instead of floor(): without SSE4.1 floor() is a library call.
  float frac = cycles - static_cast<float>(static_cast<long long>(cycles));
  // Truncation goes towards zero, so -0.25 stays -0.25 and wraps to 0.75 here.
  if (frac < 0.0f) frac += 1.0f;
  const float pos = frac * kSize;
  int i = static_cast<int>(pos);
  // A tiny negative phase can round to 1.0 above; this keeps i + 1 inside the table.
  if (i >= kSize) i = kSize - 1;
  const float f = pos - static_cast<float>(i);
  return t[i] + (t[i + 1] - t[i]) * f;
}

}  // namespace sound
