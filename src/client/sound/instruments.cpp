/*
 * Adds single sound events to a canvas that may already hold others. Each function turns its start
 * time into a sample index with At, asks Span how many samples to write, and sums its result in
 * with Add. Envelopes are kept as running products or refreshed every few samples, to spare costly
 * maths in the inner loops. LowPassAll is the exception: it rewrites the whole canvas, so it
 * affects whatever was added before it and nothing added later.
 */
#include "client/sound/instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "client/sound/biquad.h"
#include "client/sound/sine_table.h"

namespace sound {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

}  // namespace

void AddDampedSine(Canvas& c, double at, float freq, float amp, float tau, float phase) {
  const float rate = static_cast<float>(c.Rate());
  // Partials near or above half the sample rate would fold back as false tones, so they are
  // skipped. At 22050 Hz the limit is 10584 Hz, and a partial at 8.93 times 1400 Hz is left out.
  if (freq <= 0 || freq >= rate * 0.48f || tau <= 0) return;
  const std::size_t start = c.At(at);
  const std::size_t n = c.Span(start, tau * 5.0f);  // e^-5 of an already quiet partial: inaudible
  const float w = kTwoPi * freq / rate;
  // Multiplying by r once per sample shrinks the phasor to 1/e after tau seconds; cr and sr
  // combine that decay with the rotation by w.
  const float r = std::exp(-1.0f / (tau * rate));
  const float cr = r * std::cos(w);
  const float sr = r * std::sin(w);
  float re = amp * std::cos(phase);
  float im = amp * std::sin(phase);
  for (std::size_t i = 0; i < n; ++i) {
    c.Add(start + i, im);
    // Needs a temporary, because the next line still uses the old real part.
    const float nre = re * cr - im * sr;
    im = re * sr + im * cr;
    re = nre;
  }
}

void AddStruck(Canvas& c, double at, float baseFreq, float amp, const Partial* partials, int count, NoiseSource& noise,
               float detuneCents) {
  for (int k = 0; k < count; ++k) {
    const float f = baseFreq * partials[k].ratio;
    // Random phases keep the partials from all peaking on the same sample.
    const float phase = noise.Range(0.0f, kTwoPi);
    AddDampedSine(c, at, f, amp * partials[k].gain, partials[k].tau, phase);
    if (detuneCents > 0) {
      // A slightly detuned twin makes the partial beat, as real blades and bells do.
      const float twin = f * std::pow(2.0f, noise.Range(0.3f, 1.0f) * detuneCents / 1200.0f);
      AddDampedSine(c, at, twin, amp * partials[k].gain * 0.6f, partials[k].tau * 0.9f, phase);
    }
  }
}

void AddDrum(Canvas& c, double at, float startFreq, float endFreq, float amp, float tau, float noiseAmp,
             float noiseCutoff, NoiseSource& noise) {
  const float rate = static_cast<float>(c.Rate());
  const std::size_t start = c.At(at);
  const std::size_t n = c.Span(start, tau * 6.0f);
  // Longer drums also fall in pitch more slowly: a tau of 0.11 s gives a sweep of about 0.05 s.
  const float sweepTau = 0.035f + tau * 0.15f;
  OnePole skin;
  skin.LowPass(rate, noiseCutoff);
  // Exponentials as running products: one multiply a sample instead of exp().
  const float sweepK = std::exp(-1.0f / (sweepTau * rate));
  const float bodyK = std::exp(-1.0f / (tau * rate));
  const float attackK = std::exp(-1.0f / (0.012f * rate));
  float sweep = 1.0f, body = 1.0f, attack = noiseAmp;
  float phase = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    // Phase is counted in cycles, not radians, and is the running sum of the frequency, so the
    // pitch can fall without a jump in the wave.
    phase += (endFreq + (startFreq - endFreq) * sweep) / rate;
    float v = FastSine(phase) * body;
    // Once the attack has faded below hearing, the filter is skipped and no more noise is drawn,
    // so the number of draws depends on `noiseAmp`.
    if (attack > 1e-4f) v += attack * skin.Process(noise.White());
    c.Add(start + i, amp * v);
    sweep *= sweepK;
    body *= bodyK;
    attack *= attackK;
  }
}

void AddNoiseBurst(Canvas& c, double at, float centre, float q, float amp, float attack, float tau,
                   NoiseSource& noise) {
  const float rate = static_cast<float>(c.Rate());
  const std::size_t start = c.At(at);
  // At least one sample, which avoids dividing by zero and makes the burst start from silence. An
  // attack of 0.5 ms at 48 kHz is 24 samples.
  const std::size_t rise = std::max<std::size_t>(1, static_cast<std::size_t>(attack * rate));
  const std::size_t n = c.Span(start, attack + tau * 6.0f);
  Biquad band;
  band.BandPass(rate, centre, q);
  const float decayK = std::exp(-1.0f / (tau * rate));
  float decay = 1.0f;
  for (std::size_t i = 0; i < n; ++i) {
    float env;
    if (i < rise) {
      env = static_cast<float>(i) / static_cast<float>(rise);
    } else {
      env = decay;
      decay *= decayK;
    }
    c.Add(start + i, amp * env * band.Process(noise.White()));
  }
}

void AddSweep(Canvas& c, double at, float length, float fStart, float fPeak, float fEnd, float peakAt, float q,
              float amp, NoiseSource& noise) {
  const float rate = static_cast<float>(c.Rate());
  const std::size_t start = c.At(at);
  // The full length, even if the canvas cuts the event short. Progress is measured against it, so
  // a cut sweep keeps its shape instead of being squeezed.
  const std::size_t n = static_cast<std::size_t>(length * rate);
  const std::size_t written = c.Span(start, length);
  Biquad band;
  Biquad body;
  float env = 0.0f;
  for (std::size_t i = 0; i < written; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(n);
    // The powers and filter coefficients are costly, so they are refreshed every 16 samples. The
    // start, peak and end frequencies must be above zero for the ratios to work.
    if (i % 16 == 0) {
      // Glide on a log scale: the ear hears pitch steps as ratios.
      const float f = u < peakAt ? fStart * std::pow(fPeak / fStart, u / peakAt)
                                 : fPeak * std::pow(fEnd / fPeak, (u - peakAt) / (1.0f - peakAt));
      band.BandPass(rate, f, q);
      body.BandPass(rate, f * 0.5f, q * 0.7f);
      const float shape = u < peakAt ? u / peakAt : (1.0f - u) / (1.0f - peakAt);
      // Smoothstep flattens the slope at the ends and at the peak: 0.25 becomes about 0.16, while
      // 0.5 stays 0.5.
      env = shape * shape * (3.0f - 2.0f * shape);
    }
    const float x = noise.White();
    c.Add(start + i, amp * env * (band.Process(x) + 0.5f * body.Process(x)));
  }
}

void AddPluck(Canvas& c, double at, float freq, float amp, float decay, float brightness, NoiseSource& noise) {
  const float rate = static_cast<float>(c.Rate());
  const float period = rate / freq;
  const std::size_t len = std::max<std::size_t>(2, static_cast<std::size_t>(period));
  const float frac = period - static_cast<float>(len);  // fractional delay, for tuning
  std::vector<float> line(len + 1);
  OnePole shape;
  shape.LowPass(rate, 400.0f + brightness * 8000.0f);
  for (float& v : line) v = shape.Process(noise.White());
  // Loss per trip around the loop so the string fades over `decay` seconds.
  const float loss = std::pow(0.001f, 1.0f / (decay * freq));
  const std::size_t start = c.At(at);
  const std::size_t n = static_cast<std::size_t>(decay * rate);
  const std::size_t written = c.Span(start, decay);
  std::size_t pos = 0;
  float prev = 0.0f;
  for (std::size_t i = 0; i < written; ++i) {
    const std::size_t next = pos + 1 == line.size() ? 0 : pos + 1;
    const float out = line[pos] * (1.0f - frac) + line[next] * frac;
    // Averaging neighbouring samples dulls the highs a little on every trip, so the string darkens
    // as it rings.
    const float averaged = 0.5f * (out + prev);
    prev = out;
    line[pos] = averaged * loss;
    pos = next;
    // Fades the last 2000 samples to zero. The sum on the left avoids an unsigned underflow when n
    // is below 2000; such a short note starts already reduced, at half level for n = 1000.
    const float tail = i + 2000 > n ? static_cast<float>(n - i) / 2000.0f : 1.0f;
    c.Add(start + i, amp * out * tail);
  }
}

void AddBlown(Canvas& c, double at, float freq, float amp, float length, NoiseSource& noise) {
  const float rate = static_cast<float>(c.Rate());
  const std::size_t start = c.At(at);
  const std::size_t n = c.Span(start, length);
  Biquad breath;
  breath.BandPass(rate, freq * 2.0f, 2.0f);
  float phase = 0.0f;
  const float vibRate = noise.Range(4.5f, 5.5f);
  float env = 0.0f;
  float step = freq / rate;
  for (std::size_t i = 0; i < n; ++i) {
    if (i % 32 == 0) {
      const float t = static_cast<float>(i) / rate;
      const float u = t / length;
      // Swell in, hold, die away: a player's breath, not a switch.
      env = std::min(1.0f, u * 6.0f) * std::min(1.0f, (1.0f - u) * 4.0f);
      // Vibrato of 0.6% that takes half a second to reach full depth, so the note begins steady.
      const float vib = 1.0f + 0.006f * std::min(1.0f, t * 2.0f) * FastSine(vibRate * t);
      step = freq * vib / rate;
    }
    phase += step;
    // Dropping a whole cycle leaves no step in the second and third harmonics, because they use
    // whole multiples of the phase.
    if (phase >= 1.0f) phase -= 1.0f;
    const float tone = FastSine(phase) + 0.18f * FastSine(2.0f * phase) + 0.05f * FastSine(3.0f * phase);
    c.Add(start + i, amp * env * (tone + 0.35f * breath.Process(noise.White())));
  }
}

void LowPassAll(Canvas& c, float freq) {
  // Two second-order sections with these Q values make a fourth-order Butterworth filter, which
  // stays flat up to the cutoff.
  Biquad a, b;
  a.LowPass(static_cast<float>(c.Rate()), freq, 0.54f);
  b.LowPass(static_cast<float>(c.Rate()), freq, 1.31f);
  for (std::size_t i = 0; i < c.Size(); ++i) c[i] = b.Process(a.Process(c[i]));
}

}  // namespace sound
