#include "client/sound/metal_cues.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "client/sound/biquad.h"
#include "client/sound/instruments.h"
#include "client/sound/noise_source.h"

namespace sound {
namespace {

// Modes of a free bar (1, 2.76, 5.40, 8.93) with a few plate modes between:
// the ratios that make a blade ring rather than sing.
constexpr Partial kBlade[] = {
    {1.00f, 1.00f, 0.45f}, {1.63f, 0.45f, 0.32f}, {2.76f, 0.70f, 0.26f}, {3.49f, 0.30f, 0.2f},
    {5.40f, 0.45f, 0.14f}, {6.98f, 0.18f, 0.1f},  {8.93f, 0.22f, 0.07f}, {11.7f, 0.1f, 0.05f},
};

// A temple bell: hum, prime, minor-third tierce, quint, nominal and upper partials.
constexpr Partial kBell[] = {
    {0.50f, 0.55f, 1.6f},  {1.00f, 0.8f, 1.1f}, {1.19f, 0.5f, 0.8f},   {1.50f, 0.35f, 0.6f}, {2.00f, 0.6f, 0.5f},
    {2.51f, 0.25f, 0.35f}, {2.66f, 0.2f, 0.3f}, {3.01f, 0.15f, 0.25f}, {4.07f, 0.1f, 0.15f},
};

}  // namespace

Canvas SwordClash(int rate, int variant) {
  NoiseSource n(700 + variant);
  Canvas c(rate, 1.3);
  const float f0 = n.Range(850.0f, 1400.0f);
  AddStruck(c, 0.002, f0, 0.35f, kBlade, static_cast<int>(std::size(kBlade)), n, 9.0f);
  // The other blade rings too, a little differently.
  AddStruck(c, 0.002, f0 * n.Range(1.12f, 1.35f), 0.22f, kBlade, 5, n, 6.0f);
  AddNoiseBurst(c, 0.0, n.Range(4500.0f, 6500.0f), 0.8f, 1.3f, 0.0003f, 0.007f, n);
  AddNoiseBurst(c, 0.0, 1800.0f, 1.0f, 0.5f, 0.0005f, 0.015f, n);
  // A few milliseconds of rise: still a hard hit, but no click at the start.
  c.FadeEnds(0.004, 0.08);
  c.Normalize(n.Range(0.8f, 0.9f));
  return c;
}

Canvas SwordDraw(int rate, int variant) {
  NoiseSource n(800 + variant);
  const float length = n.Range(0.55f, 0.7f);
  Canvas c(rate, length + 0.6);
  const float rateF = static_cast<float>(rate);
  const std::size_t scrape = static_cast<std::size_t>(length * rateF);
  const float lo = n.Range(1500.0f, 2000.0f);
  const float hi = lo * n.Range(2.0f, 2.6f);
  Biquad modes[3];
  constexpr float kRatios[3] = {1.0f, 1.41f, 2.07f};
  OnePole grain;
  grain.LowPass(rateF, 90.0f);
  for (std::size_t i = 0; i < scrape; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(scrape);
    if (i % 16 == 0) {
      const float f = lo * std::pow(hi / lo, u);
      for (int k = 0; k < 3; ++k) modes[k].BandPass(rateF, f * kRatios[k], 28.0f);
    }
    // The scabbard's roughness: a slow random grain on the level.
    const float rough = 0.5f + 4.0f * std::abs(grain.Process(n.White()));
    const float env = (0.15f + 0.85f * u * u) * std::min(1.0f, u * 20.0f) * rough;
    const float x = n.White();
    float v = 0.0f;
    for (auto& m : modes) v += m.Process(x);
    c[i] += env * (v + 0.015f * x);
  }
  // Clear of the scabbard: the blade rings.
  AddStruck(c, length - 0.01, hi * 0.5f, 0.12f, kBlade, 5, n, 5.0f);
  c.FadeEnds(0.002, 0.1);
  c.Normalize(n.Range(0.65f, 0.75f));
  return c;
}

Canvas InstructionBell(int rate) {
  NoiseSource n(900);
  Canvas c(rate, 3.2);
  AddStruck(c, 0.003, 392.0f, 0.3f, kBell, static_cast<int>(std::size(kBell)), n, 4.0f);
  AddNoiseBurst(c, 0.0, 1500.0f, 1.0f, 0.4f, 0.0005f, 0.01f, n);  // the striker
  c.FadeEnds(0.0005, 0.3);
  c.Normalize(0.7f);
  return c;
}

}  // namespace sound
