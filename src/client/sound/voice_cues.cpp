/*
 * Synthesises two kinds of short voice-like cue, one falling and rough, one rising and clear.
 * MasterWrong sends a gliding sawtooth through three parallel band-passes, while MasterGood sums
 * sine partials for two overlapping notes. Both shape the sound with envelopes, fade the ends and
 * only then set the level, to a shared RMS target.
 */
#include "client/sound/voice_cues.h"

#include <algorithm>
#include <cmath>

#include "client/sound/biquad.h"
#include "client/sound/instruments.h"
#include "client/sound/levels.h"
#include "client/sound/noise_source.h"
#include "client/sound/sine_table.h"

namespace sound {

Canvas MasterWrong(int rate, int variant) {
  NoiseSource n(1200 + variant);
  const float length = variant == 0 ? 0.7f : 0.55f;
  Canvas c(rate, length + 0.05);
  const float rateF = static_cast<float>(rate);
  const float f0 = n.Range(140.0f, 165.0f);
  const float f1 = f0 * 0.58f;
  // Two syllables for the first ("ba-ka"), one gruff grunt for the second.
  const float gap = variant == 0 ? 0.3f : -1.0f;
  Biquad formants[3];
  formants[0].BandPass(rateF, 620.0f, 5.0f);
  formants[1].BandPass(rateF, 1050.0f, 6.0f);
  formants[2].BandPass(rateF, 2500.0f, 8.0f);
  OnePole smooth;
  smooth.LowPass(rateF, 3000.0f);
  const std::size_t total = static_cast<std::size_t>(length * rateF);
  float phase = 0.0f;
  for (std::size_t i = 0; i < total; ++i) {
    const float t = static_cast<float>(i) / rateF;
    const float u = t / length;
    // Equal ratios in equal times make the fall sound even: halfway through, f is about 0.76 of
    // f0.
    const float f = f0 * std::pow(f1 / f0, u);
    phase += f / rateF;
    const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
    const float growl = 1.0f - 0.45f * (0.5f + 0.5f * FastSine(31.0f * t));  // roughness
    float env = std::min(1.0f, t * 40.0f) * std::min(1.0f, (length - t) * 8.0f);
    // Silent at 0.3 s and full again 40 ms either side, which splits the sound in two; a negative
    // gap skips this.
    if (gap > 0) env *= std::min(1.0f, std::abs(t - gap) * 25.0f);
    const float src = smooth.Process(saw) * growl * env;
    c[i] += formants[0].Process(src) + 0.6f * formants[1].Process(src) + 0.2f * formants[2].Process(src);
  }
  c.FadeEnds(0.002, 0.03);
  c.NormalizeRms(kMasterVoiceRms);
  return c;
}

Canvas MasterGood(int rate, int variant) {
  NoiseSource n(1300 + variant);
  Canvas c(rate, 0.75);
  const float rateF = static_cast<float>(rate);
  // A rising major interval: C5 to G5, or D5 to A5.
  const float low = variant == 0 ? 523.25f : 587.33f;
  const float notes[2] = {low, low * 1.4983f};
  const float starts[2] = {0.0f, 0.17f};
  const float lengths[2] = {0.22f, 0.5f};
  for (int k = 0; k < 2; ++k) {
    const std::size_t at = c.At(starts[k]);
    const std::size_t len = c.Span(at, lengths[k]);
    float phase = n.Range(0.0f, 1.0f);
    for (std::size_t i = 0; i < len; ++i) {
      const float t = static_cast<float>(i) / rateF;
      // Attack of 17 ms, exponential decay, then a ramp to zero over the last 50 ms. The first
      // note's ramp starts at 0.17 s, just as the second note enters.
      const float env =
          std::min(1.0f, t * 60.0f) * std::exp(-t / (lengths[k] * 0.45f)) * std::min(1.0f, (lengths[k] - t) * 20.0f);
      const float vib = 1.0f + 0.004f * FastSine(5.5f * t);
      // Accumulating phase keeps the wave continuous while the vibrato moves the pitch by up to
      // 0.4% either way.
      phase += notes[k] * vib / rateF;
      c.Add(at + i, env * (FastSine(phase) + 0.3f * FastSine(2.0f * phase) + 0.08f * FastSine(3.0f * phase)));
    }
  }
  c.FadeEnds(0.002, 0.05);
  c.NormalizeRms(kMasterVoiceRms);
  return c;
}

}  // namespace sound
