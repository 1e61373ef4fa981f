#include "client/sound/air_cues.h"

#include "client/sound/instruments.h"
#include "client/sound/noise_source.h"

namespace sound {
namespace {

// A soft bell-like note: a sine with a faint octave, like a small chime.
void AddChime(Canvas& c, double at, float freq, float amp, float tau) {
  AddDampedSine(c, at, freq, amp, tau);
  AddDampedSine(c, at, freq * 2.0f, amp * 0.25f, tau * 0.5f);
  AddDampedSine(c, at, freq * 3.01f, amp * 0.08f, tau * 0.3f);
}

}  // namespace

Canvas SwordSwoosh(int rate, int variant) {
  NoiseSource n(1000 + variant);
  const float length = n.Range(0.28f, 0.4f);
  Canvas c(rate, length + 0.05);
  AddSweep(c, 0.0, length, n.Range(400.0f, 600.0f), n.Range(2200.0f, 3600.0f), n.Range(600.0f, 900.0f),
           n.Range(0.4f, 0.55f), 1.8f, 1.0f, n);
  c.FadeEnds(0.002, 0.02);
  c.Normalize(n.Range(0.6f, 0.7f));
  return c;
}

Canvas QuestPanel(int rate, int variant) {
  NoiseSource n(1100 + variant);
  Canvas c(rate, 0.8);
  switch (variant % 3) {
    case 0:  // a soft slide
      AddSweep(c, 0.0, 0.32f, 300.0f, 1500.0f, 600.0f, 0.5f, 1.2f, 1.0f, n);
      break;
    case 1:  // slide, then a rising pair of chimes
      AddSweep(c, 0.0, 0.25f, 350.0f, 1800.0f, 700.0f, 0.5f, 1.2f, 0.7f, n);
      AddChime(c, 0.12, 1046.5f, 0.35f, 0.18f);
      AddChime(c, 0.2, 1568.0f, 0.3f, 0.25f);
      break;
    default:  // a gentle three-note chime
      AddChime(c, 0.0, 784.0f, 0.3f, 0.2f);
      AddChime(c, 0.07, 987.8f, 0.28f, 0.2f);
      AddChime(c, 0.14, 1174.7f, 0.26f, 0.3f);
      break;
  }
  c.FadeEnds(0.003, 0.05);
  c.Normalize(0.38f);
  return c;
}

Canvas QuestPoint(int rate) {
  Canvas c(rate, 0.45);
  // Two quick notes a fourth apart, square-ish (odd harmonics) for brightness.
  constexpr float kNotes[2] = {987.8f, 1318.5f};
  constexpr float kTaus[2] = {0.025f, 0.11f};
  constexpr double kAt[2] = {0.0, 0.07};
  for (int k = 0; k < 2; ++k) {
    for (int h = 1; h <= 7; h += 2) {
      AddDampedSine(c, kAt[k], kNotes[k] * static_cast<float>(h), 0.5f / static_cast<float>(h), kTaus[k]);
    }
  }
  c.FadeEnds(0.004, 0.05);
  c.Normalize(0.5f);
  return c;
}

Canvas QuietTone(int rate, int variant) {
  Canvas c(rate, 0.3);
  AddDampedSine(c, 0.0, 520.0f + 80.0f * static_cast<float>(variant), 1.0f, 0.08f);
  c.FadeEnds(0.01, 0.05);
  c.Normalize(0.12f);
  return c;
}

}  // namespace sound
