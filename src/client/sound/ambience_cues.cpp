/*
 * Builds three background loops by adding filtered noise and short synthetic events onto one
 * canvas. Each public function renders kLoop + kOverlap seconds, scatters its events at random
 * times, and hands the canvas to MakeLoop, which folds the extra second into the start and sets
 * the peak. One NoiseSource runs through all the layers of a take, so an added, removed or
 * reordered draw changes what follows it. Oscillator phases are counted in turns, not radians:
 * each sample adds frequency / rate.
 */
#include "client/sound/ambience_cues.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "client/sound/biquad.h"
#include "client/sound/instruments.h"
#include "client/sound/noise_source.h"
#include "client/sound/sine_table.h"

namespace sound {
namespace {

constexpr double kLoop = 10.0;
// Rendered past the loop's end and then cross-faded into its start: 11 seconds are made, 10 are
// kept.
constexpr double kOverlap = 1.0;

// Wind: dark noise through a band that opens and closes with the gusts.
void AddWind(Canvas& c, NoiseSource& n, float amp, float brightness) {
  const float rate = static_cast<float>(c.Rate());
  OnePole dark;
  dark.LowPass(rate, 700.0f * brightness);
  Biquad band;
  Biquad leaves;
  leaves.HighPass(rate, 2500.0f, 0.7f);
  const float r1 = n.Range(0.06f, 0.1f);
  const float r2 = n.Range(0.15f, 0.25f);
  const float p1 = n.Range(0.0f, 1.0f);
  float gust = 0.5f;
  for (std::size_t i = 0; i < c.Size(); ++i) {
    // Retuning costs a sine and a cosine, so it is done once per 32 samples, 1500 times a second
    // at 48 kHz, far faster than the gusts move. The filter keeps its history across a retune, so
    // the sweep does not click.
    if (i % 32 == 0) {
      const float t = static_cast<float>(i) / rate;
      // Stays between 0.1 and 1.0, so the wind never quite stops and the band's centre moves
      // between 300 and 750 Hz before brightness scales it.
      gust = 0.55f + 0.3f * FastSine(r1 * t + p1) + 0.15f * FastSine(r2 * t);
      band.BandPass(rate, (250.0f + 500.0f * gust) * brightness, 0.8f);
    }
    const float x = n.White();
    // With the outer gust factor the leaves follow the cube of the gust: at half gust they drop to
    // an eighth, while the gain on the low band only halves.
    c[i] += amp * gust * (band.Process(dark.Process(x)) * 3.0f + 0.08f * gust * gust * leaves.Process(x));
  }
}

// A songbird phrase: a run of quick frequency-swept chirps.
void AddBirdPhrase(Canvas& c, double at, float base, int species, NoiseSource& n) {
  const float rate = static_cast<float>(c.Rate());
  const int chirps = n.Pick(3, 7);
  double t = at;
  for (int k = 0; k < chirps; ++k) {
    const float len = species == 0 ? n.Range(0.05f, 0.09f) : n.Range(0.1f, 0.16f);
    const std::size_t start = c.At(t);
    // Zero once a chirp would start past the canvas. A phrase begun just before 10 seconds can run
    // beyond 11 and is cut there, where the fold has already faded the tail to nothing.
    const std::size_t count = c.Span(start, len);
    const float up = species == 0 ? 1.5f : 0.7f;  // the first kind sweeps up, the other warbles down
    float phase = 0.0f;
    const float amp = n.Range(0.05f, 0.09f);
    for (std::size_t i = 0; i < count; ++i) {
      const float u = static_cast<float>(i) / rate / len;
      const float trill = species == 1 ? 0.04f * FastSine(45.0f * u * len) : 0.0f;
      // Summing small steps keeps the phase continuous while the pitch moves. A base of 3000 Hz
      // climbs to 4500 for species 0; a base of 2500 falls to 1750 for species 1, with a 45 Hz
      // trill of 4% on top.
      phase += base * (1.0f + (up - 1.0f) * u + trill) / rate;
      const float env = std::sin(3.14159f * std::min(u, 1.0f));
      c.Add(start + i, amp * env * env * FastSine(phase));
    }
    t += len + n.Range(0.04f, 0.12f);
  }
}

// A gull's cry: a harsh tone that climbs then falls.
void AddGull(Canvas& c, double at, NoiseSource& n) {
  const float rate = static_cast<float>(c.Rate());
  const float len = n.Range(0.3f, 0.45f);
  const float f0 = n.Range(1100.0f, 1400.0f);
  const std::size_t start = c.At(at);
  const std::size_t count = c.Span(start, len);
  Biquad nasal;
  nasal.BandPass(rate, 2200.0f, 1.5f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(count);
    // The sine arch peaks at u = 0.31 and is over by 0.625, while the last term keeps sinking:
    // from 1200 Hz the cry climbs to about 1680 and ends near 1020.
    const float f = f0 * (1.0f + 0.45f * std::sin(3.14159f * std::min(1.0f, u * 1.6f)) - 0.15f * u);
    phase += f / rate;
    const float raw =
        FastSine(phase) + 0.5f * FastSine(2 * phase) + 0.35f * FastSine(3 * phase) + 0.2f * FastSine(4 * phase);
    const float env = std::min(1.0f, u * 12.0f) * (1.0f - u);
    c.Add(start + i, 0.12f * env * (0.4f * raw + nasal.Process(raw)));
  }
}

// Timber straining against a rope: a slow buzz through wooden resonances.
void AddCreak(Canvas& c, double at, NoiseSource& n) {
  const float rate = static_cast<float>(c.Rate());
  const float len = n.Range(0.4f, 0.8f);
  const std::size_t start = c.At(at);
  const std::size_t count = c.Span(start, len);
  Biquad wood1, wood2;
  wood1.BandPass(rate, n.Range(400.0f, 650.0f), 8.0f);
  wood2.BandPass(rate, n.Range(1100.0f, 1500.0f), 10.0f);
  const float pulse0 = n.Range(25.0f, 45.0f);
  const float pulse1 = pulse0 * n.Range(1.8f, 3.0f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(count);
    phase += (pulse0 + (pulse1 - pulse0) * u) / rate;
    float x = 0.0f;
    // One single-sample click per turn sets both resonators ringing. Subtracting 1 instead of
    // zeroing keeps the remainder, so rounding to whole samples does not add up and slow the buzz.
    if (phase >= 1.0f) {
      phase -= 1.0f;
      x = 1.0f;
    }
    const float env = std::sin(3.14159f * u);
    c.Add(start + i, 0.5f * env * (wood1.Process(x) + 0.6f * wood2.Process(x)));
  }
}

// A wave slapping the piles: a dark surge and a brighter splash on top.
void AddLap(Canvas& c, double at, NoiseSource& n) {
  const float rate = static_cast<float>(c.Rate());
  const float len = n.Range(0.6f, 1.1f);
  const std::size_t start = c.At(at);
  const std::size_t count = c.Span(start, len);
  Biquad surge;
  surge.LowPass(rate, n.Range(350.0f, 600.0f), 0.9f);
  Biquad splash;
  splash.BandPass(rate, n.Range(1200.0f, 2200.0f), 1.0f);
  const float peak = n.Range(0.15f, 0.3f);
  const float amp = n.Range(0.25f, 0.45f);
  for (std::size_t i = 0; i < count; ++i) {
    // Measured against the samples that fit, not against len, so a lap shortened by the canvas end
    // still runs through its whole envelope.
    const float u = static_cast<float>(i) / static_cast<float>(count);
    // A straight rise to the peak, then a decay: with the peak at 0.2 the level at the end is
    // exp(-4), about 0.02.
    const float env = u < peak ? u / peak : std::exp(-(u - peak) * 5.0f);
    const float x = n.White();
    // The splash carries the envelope twice, so it fades sooner than the surge: at half envelope
    // it is down to a quarter.
    c.Add(start + i, amp * env * (surge.Process(x) * 1.6f + 0.25f * env * splash.Process(x)));
  }
}

// Folding must come first: it mixes two stretches of sound and cuts the tail, either of which can
// change the peak that Normalize measures.
Canvas MakeLoop(Canvas c, float peak) {
  c.FoldTailIntoStart(kOverlap);
  c.Normalize(peak);
  return c;
}

}  // namespace

Canvas WoodsAmbience(int rate, int variant) {
  NoiseSource n(1700 + variant);
  Canvas c(rate, kLoop + kOverlap);
  AddWind(c, n, 0.6f, 1.0f + 0.15f * static_cast<float>(variant));
  // One pitch per species for the whole take; each phrase then strays at most 5% from it, so
  // returning calls sound like the same bird.
  const float bases[2] = {n.Range(3000.0f, 4200.0f), n.Range(2200.0f, 2900.0f)};
  double t = n.Range(0.2f, 1.0f);
  while (t < kLoop) {
    const int species = n.Pick(0, 1);
    AddBirdPhrase(c, t, bases[species] * n.Range(0.95f, 1.05f), species, n);
    t += n.Range(0.8f, 2.6f);
  }
  return MakeLoop(std::move(c), 0.35f);
}

Canvas DocksAmbience(int rate, int variant) {
  NoiseSource n(1800 + variant);
  Canvas c(rate, kLoop + kOverlap);
  AddWind(c, n, 0.25f, 0.6f);  // the open water's low rumble
  // Laps go on into the overlap second, since that stretch is blended over the start and would
  // otherwise bring no new waves with it.
  for (double t = n.Range(0.0f, 0.4f); t < kLoop + 0.3; t += n.Range(0.45f, 1.2f)) AddLap(c, t, n);
  // Stops a second early so that a group fits: three cries starting just before 9 seconds end by
  // about 10.65.
  for (double t = n.Range(0.5f, 2.5f); t < kLoop - 1.0; t += n.Range(2.5f, 4.5f)) {
    const int cries = n.Pick(1, 3);
    double at = t;
    for (int k = 0; k < cries; ++k, at += n.Range(0.35f, 0.6f)) AddGull(c, at, n);
  }
  for (double t = n.Range(1.0f, 3.0f); t < kLoop - 1.0; t += n.Range(3.0f, 5.0f)) AddCreak(c, t, n);
  return MakeLoop(std::move(c), 0.35f);
}

Canvas DojoAmbience(int rate, int variant) {
  NoiseSource n(1900 + variant);
  Canvas c(rate, kLoop + kOverlap);
  const float rateF = static_cast<float>(rate);
  OnePole room;
  room.LowPass(rateF, 220.0f);
  for (std::size_t i = 0; i < c.Size(); ++i) c[i] += 0.35f * room.Process(n.White()) + 0.004f * n.White();
  AddWind(c, n, 0.12f, 0.8f);
  // A wind chime: a few tuned rods, struck in little clusters as the air moves.
  constexpr float kRods[] = {1318.5f, 1480.0f, 1661.2f, 1975.5f, 2217.5f};
  constexpr Partial kRod[] = {{1.0f, 1.0f, 1.1f}, {2.76f, 0.3f, 0.45f}, {5.40f, 0.12f, 0.2f}};
  for (double t = n.Range(0.3f, 1.5f); t < kLoop; t += n.Range(1.2f, 3.5f)) {
    const int strikes = n.Pick(1, 4);
    double at = t;
    for (int k = 0; k < strikes; ++k, at += n.Range(0.08f, 0.4f)) {
      // Variant 1 lowers the whole chime by a fourth, for example from 1318.5 to about 989 Hz.
      const float rod = kRods[n.Pick(0, 4)] * (variant == 1 ? 0.75f : 1.0f);
      AddStruck(c, at, rod, n.Range(0.04f, 0.1f), kRod, 3, n, 3.0f);
    }
  }
  return MakeLoop(std::move(c), 0.3f);
}

}  // namespace sound
