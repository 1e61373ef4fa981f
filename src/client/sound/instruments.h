#pragma once

#include "client/sound/canvas.h"
#include "client/sound/noise_source.h"

namespace sound {

// Building blocks shared by the cues and the music. Each adds one event to a
// canvas at `at` seconds; events past a non-wrapping canvas's end are cut.

// An exponentially decaying sine (tau = time to fall to 1/e), computed by a
// rotating phasor: two multiplies a sample, so banks of partials stay cheap.
void AddDampedSine(Canvas& c, double at, float freq, float amp, float tau, float phase = 0.0f);

// A struck metal or bell body: inharmonic partials, higher ones dying sooner.
struct Partial {
  float ratio;
  float gain;
  float tau;
};
void AddStruck(Canvas& c, double at, float baseFreq, float amp, const Partial* partials, int count, NoiseSource& noise,
               float detuneCents = 0.0f);

// A drum: a sine whose pitch falls from `startFreq` to `endFreq`, plus a
// stick/skin noise attack. Big and low for a taiko, small and high for a hand drum.
void AddDrum(Canvas& c, double at, float startFreq, float endFreq, float amp, float tau, float noiseAmp,
             float noiseCutoff, NoiseSource& noise);

// A burst of filtered noise: shakers, claps, clicks. Band-pass at `centre`.
void AddNoiseBurst(Canvas& c, double at, float centre, float q, float amp, float attack, float tau, NoiseSource& noise);

// Noise through a band-pass whose centre glides fStart -> fPeak -> fEnd while
// the level swells to its peak at `peakAt` (fraction of `length`) and dies:
// the whoosh of a blade or a panel sliding past.
void AddSweep(Canvas& c, double at, float length, float fStart, float fPeak, float fEnd, float peakAt, float q,
              float amp, NoiseSource& noise);

// A plucked string (the koto of the music), Karplus-Strong; `decay` seconds to fade.
void AddPluck(Canvas& c, double at, float freq, float amp, float decay, float brightness, NoiseSource& noise);

// A breathy blown tone (the flute of the music): sine with a little second
// harmonic, vibrato and breath noise, swelling in and out over `length`.
void AddBlown(Canvas& c, double at, float freq, float amp, float length, NoiseSource& noise);

// Muffles a whole canvas: a steep (24 dB per octave) low-pass at `freq`.
void LowPassAll(Canvas& c, float freq);

}  // namespace sound
