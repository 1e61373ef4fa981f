/*
 * Adds a synthetic crowd to a canvas, sample by sample. Talkers alternate between voiced syllables
 * and silent gaps, and a voiced one adds an enveloped sawtooth to one of three group sums. Each
 * sum runs through its own pair of band-pass filters, then a noise bed joins them and the level
 * curve scales the mix. Filter centres, level, claps and whistles are updated once per 64 samples.
 */
#include "client/sound/crowd_voices.h"

#include <algorithm>
#include <cmath>

#include "client/sound/biquad.h"
#include "client/sound/instruments.h"
#include "client/sound/sine_table.h"

namespace sound {
namespace {

constexpr int kGroups = 3;

struct Talker {
  float pitch;
  float phase;
  int group;
  // Counts down to the next switch between syllable and gap; a talker is created with at least 1,
  // because the render loop decrements it after testing for zero.
  std::size_t left;  // samples left in the current syllable or gap
  std::size_t length;
  float invLength;
  bool voiced;
  float loud;
};

// Interpolates linearly between breakpoints, which must be in ascending time order, and holds the
// first and last values outside them. With (0, 0.2) and (2, 1.0), t = 0.5 gives 0.2 + 0.8 * 0.25 =
// 0.4.
float LevelAt(const std::vector<std::pair<float, float>>& points, float t) {
  if (points.empty()) return 1.0f;
  if (t <= points.front().first) return points.front().second;
  for (std::size_t k = 1; k < points.size(); ++k) {
    if (t <= points[k].first) {
      const auto& [t0, v0] = points[k - 1];
      const auto& [t1, v1] = points[k];
      return v0 + (v1 - v0) * (t - t0) / std::max(1e-6f, t1 - t0);
    }
  }
  return points.back().second;
}

}  // namespace

void RenderCrowd(Canvas& c, const CrowdSettings& s, NoiseSource& noise) {
  const float rate = static_cast<float>(c.Rate());
  const auto samples = [rate](float seconds) { return static_cast<std::size_t>(seconds * rate); };
  std::vector<Talker> talkers(static_cast<std::size_t>(s.talkers));
  for (auto& t : talkers) {
    t.pitch = noise.Range(s.pitchLow, s.pitchHigh);
    t.phase = noise.Range(0.0f, 1.0f);
    t.group = noise.Pick(0, kGroups - 1);
    t.voiced = noise.Pick(0, 1) == 1;
    t.length = samples(noise.Range(s.syllableMin, s.syllableMax));
    t.length = std::max<std::size_t>(1, t.length);
    t.invLength = 1.0f / static_cast<float>(t.length);
    // Talkers begin at a random point of their first syllable or gap, so they don't all switch
    // together.
    t.left = static_cast<std::size_t>(noise.Pick(1, static_cast<int>(t.length)));
    t.loud = noise.Range(0.4f, 1.0f);
  }
  Biquad f1[kGroups], f2[kGroups];
  float centre1[kGroups], centre2[kGroups], target1[kGroups], target2[kGroups];
  for (int g = 0; g < kGroups; ++g) {
    centre1[g] = target1[g] = s.formant1;
    centre2[g] = target2[g] = s.formant2;
  }
  Biquad breath;
  breath.BandPass(rate, s.formant1 * 1.3f, 0.6f);
  OnePole breathDrift;
  breathDrift.LowPass(rate, 1.5f);
  // Independent voices add up roughly as the square root of their number, so 16 talkers are scaled
  // by 0.25 and the loudness hardly depends on the count.
  const float pitchNorm = 1.0f / std::sqrt(static_cast<float>(std::max(1, s.talkers)));
  const std::size_t n = c.Size();
  float level = LevelAt(s.level, 0.0f);
  const float invRate = 1.0f / rate;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 64 == 0) {
      const float t = static_cast<float>(i) / rate;
      level = LevelAt(s.level, t);
      for (int g = 0; g < kGroups; ++g) {
        // Each group's vowel drifts towards a new target now and then.
        if (noise.Pick(0, 200) == 0) {
          target1[g] = s.formant1 * (1.0f + s.vowelSpread * noise.Range(-1.0f, 1.0f));
          target2[g] = s.formant2 * (1.0f + s.vowelSpread * noise.Range(-1.0f, 1.0f));
        }
        // Moves 5% of the remaining way per block, about 27 ms to settle by 1/e at 48 kHz, so a
        // new vowel target glides in rather than jumping.
        centre1[g] += 0.05f * (target1[g] - centre1[g]);
        centre2[g] += 0.05f * (target2[g] - centre2[g]);
        f1[g].BandPass(rate, centre1[g], 4.0f);
        f2[g].BandPass(rate, centre2[g], 5.0f);
      }
      // Turns a rate per second into a chance per block: 30 claps a second at level 1 and 48 kHz
      // give 0.04 per block, over 750 blocks a second.
      if (s.claps > 0.0f && noise.Range(0.0f, 1.0f) < s.claps * level * 64.0f / rate) {
        AddNoiseBurst(c, t + 0.001, noise.Range(900.0f, 1800.0f), 1.0f, noise.Range(0.15f, 0.4f) * level, 0.0005f,
                      0.008f, noise);
      }
      if (s.whistles > 0.0f && noise.Range(0.0f, 1.0f) < s.whistles * level * 64.0f / rate) {
        // A fingers-in-mouth whistle: a bright tone that swoops up then down.
        const std::size_t at = i;
        const float f = noise.Range(2000.0f, 3000.0f);
        const std::size_t len = c.Span(at, noise.Range(0.3f, 0.6f));
        float ph = 0.0f;
        for (std::size_t k = 0; k < len; ++k) {
          const float u = static_cast<float>(k) / static_cast<float>(len);
          // The product u * (1 - u) peaks at 0.25 halfway, so the pitch rises by a quarter and
          // returns.
          ph += f * (1.0f + u * (1.0f - u)) / rate;
          c.Add(at + k, 0.12f * level * 4.0f * u * (1.0f - u) * FastSine(ph));
        }
      }
    }
    // Louder crowds pitch their voices up.
    const float glide = 1.0f + s.pitchGlide * level;
    float groups[kGroups] = {0.0f, 0.0f, 0.0f};
    for (auto& tk : talkers) {
      if (tk.left == 0) {
        tk.voiced = !tk.voiced;
        tk.length = samples(tk.voiced ? noise.Range(s.syllableMin, s.syllableMax) : noise.Range(s.gapMin, s.gapMax));
        // A length that rounds down to zero is raised to one sample, or the unsigned decrement
        // below would wrap round.
        tk.left = std::max<std::size_t>(1, tk.length);
        tk.invLength = 1.0f / static_cast<float>(tk.left);
        if (tk.voiced) tk.pitch *= noise.Range(0.93f, 1.07f);
        // The random factors multiply up from syllable to syllable; the clamp keeps a voice from
        // wandering out of the crowd's range.
        tk.pitch = std::clamp(tk.pitch, s.pitchLow * 0.8f, s.pitchHigh * 1.2f);
      }
      --tk.left;
      if (!tk.voiced) continue;
      tk.phase += tk.pitch * glide * invRate;
      if (tk.phase >= 1.0f) tk.phase -= 1.0f;
      const float x = 1.0f - static_cast<float>(tk.left) * tk.invLength;
      // A parabola that is zero at both ends and 1 in the middle, so syllables join the gaps
      // without clicks.
      const float env = 4.0f * x * (1.0f - x) * tk.loud;
      groups[tk.group] += env * (2.0f * tk.phase - 1.0f);
    }
    float v = 0.0f;
    for (int g = 0; g < kGroups; ++g) v += f1[g].Process(groups[g]) + 0.5f * f2[g].Process(groups[g]);
    const float bed =
        breath.Process(noise.White()) * (0.7f + 0.6f * std::abs(breathDrift.Process(noise.White())) * 8.0f);
    // Must add, not assign: claps and whistles have already written into samples ahead of this
    // one.
    c[i] += level * (v * pitchNorm + s.breath * bed);
  }
  LowPassAll(c, 7000.0f);  // voices and hands at a distance carry little air
}

}  // namespace sound
