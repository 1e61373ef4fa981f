/*
 * Renders falls, footsteps and blade hits as short canvases built from layered drums, damped sines
 * and noise bursts. Each function seeds its own noise source from a fixed base plus the variant,
 * and takes its random pitches, gains and delays from it. The layers go in first, then any
 * low-pass, then the end fades, and the level is set last so that it applies to the finished
 * sound.
 */
#include "client/sound/impact_cues.h"

#include "client/sound/instruments.h"
#include "client/sound/noise_source.h"

namespace sound {

Canvas BodyFall(int rate, int variant) {
  // The seed bases in these functions lie 100 apart, so variants 0 to 99 of different cues don't
  // share a random sequence.
  NoiseSource n(100 + variant);
  Canvas c(rate, 0.9);
  // Scales the drum pitches together: 0.85 starts the trunk near 98 Hz, 1.2 at 138 Hz. The limbs'
  // start pitch follows, so both sound like one body.
  const float weight = n.Range(0.85f, 1.2f);
  AddDrum(c, 0.01, 115.0f * weight, 42.0f * weight, 1.0f, 0.11f, 0.7f, 900.0f, n);
  AddNoiseBurst(c, 0.01, n.Range(380.0f, 600.0f), 0.7f, 0.7f, 0.004f, 0.07f, n);
  // Limbs and the sword land a moment after the trunk.
  const double bounce = n.Range(0.11f, 0.2f);
  AddDrum(c, bounce, 150.0f * weight, 60.0f, n.Range(0.3f, 0.5f), 0.06f, 0.6f, 1200.0f, n);
  AddNoiseBurst(c, bounce + n.Range(0.08f, 0.2f), n.Range(250.0f, 450.0f), 0.8f, 0.25f, 0.006f, 0.05f, n);
  AddNoiseBurst(c, 0.02, 2500.0f, 0.8f, 0.12f, 0.01f, 0.1f, n);  // cloth
  LowPassAll(c, 3500.0f);
  c.FadeEnds(0.0005, 0.05);
  c.Normalize(n.Range(0.78f, 0.88f));
  return c;
}

Canvas FootstepHard(int rate, int variant, bool running) {
  NoiseSource n((running ? 200 : 300) + variant);
  Canvas c(rate, running ? 0.25 : 0.35);
  // Drawn once per footstep, outside the lambda, so heel and ball knock on the same board while
  // their clicks differ.
  const float board = n.Range(170.0f, 330.0f);
  const auto strike = [&](double at, float gain) {
    AddNoiseBurst(c, at, n.Range(2800.0f, 4500.0f), 1.2f, 0.9f * gain, 0.0004f, 0.003f, n);
    AddDampedSine(c, at, board, 0.45f * gain, 0.028f);
    AddDampedSine(c, at, board * n.Range(2.2f, 2.7f), 0.2f * gain, 0.012f);
    AddNoiseBurst(c, at, n.Range(800.0f, 1300.0f), 1.5f, 0.6f * gain, 0.0006f, 0.014f, n);
    AddDrum(c, at, 125.0f, 70.0f, 0.5f * gain, 0.03f, 0.3f, 2500.0f, n);
  };
  if (running) {
    strike(0.005, 1.0f);
  } else {
    // Heel, then the ball of the foot rolling down after it.
    strike(0.005, 1.0f);
    strike(0.005 + n.Range(0.045f, 0.075f), n.Range(0.35f, 0.55f));
  }
  c.FadeEnds(0.0002, 0.03);
  c.Normalize(running ? n.Range(0.55f, 0.65f) : n.Range(0.4f, 0.48f));
  return c;
}

Canvas FootstepSoft(int rate, int variant, bool running) {
  NoiseSource n((running ? 400 : 500) + variant);
  Canvas c(rate, running ? 0.3 : 0.4);
  const auto strike = [&](double at, float gain) {
    AddDrum(c, at, n.Range(80.0f, 115.0f), n.Range(48.0f, 62.0f), 0.55f * gain, n.Range(0.035f, 0.06f), 0.15f, 400.0f,
            n);
    // The rise lasts 6 or 12 ms, against less than 1 ms on a hard floor, which turns the click
    // into a brush.
    AddNoiseBurst(c, at, n.Range(450.0f, 750.0f), 0.5f, 1.0f * gain, running ? 0.006f : 0.012f,
                  running ? 0.045f : 0.065f, n);
    // Grit and blades of grass crushed under the sole.
    const int grains = n.Pick(5, 11);
    for (int g = 0; g < grains; ++g) {
      AddNoiseBurst(c, at + n.Range(0.0f, 0.09f), n.Range(2200.0f, 4500.0f), 2.0f, n.Range(0.05f, 0.12f) * gain,
                    0.0005f, 0.004f, n);
    }
  };
  strike(0.004, 1.0f);
  // Walking adds a second, weaker contact 60 to 100 ms after the first; running lands once.
  if (!running) strike(0.004 + n.Range(0.06f, 0.1f), n.Range(0.3f, 0.45f));
  LowPassAll(c, running ? 2600.0f : 2000.0f);  // the floor swallows the highs
  c.FadeEnds(0.001, 0.04);
  c.Normalize(running ? n.Range(0.45f, 0.55f) : n.Range(0.34f, 0.42f));
  return c;
}

Canvas BladeHit(int rate, int variant) {
  NoiseSource n(600 + variant);
  Canvas c(rate, 0.55);
  // The thud starts 4 ms in and lasts beyond the hiss, whose sweep is over within 0.18 s.
  AddDrum(c, 0.004, n.Range(130.0f, 170.0f), 52.0f, 0.9f, 0.08f, 0.6f, 1200.0f, n);
  // The slice: a bright hiss falling quickly in pitch as the blade passes through.
  AddSweep(c, 0.0, n.Range(0.12f, 0.18f), 3500.0f, n.Range(5500.0f, 7000.0f), 1500.0f, 0.12f, 2.5f, 0.9f, n);
  AddNoiseBurst(c, 0.01, n.Range(550.0f, 850.0f), 1.2f, 0.45f, 0.003f, 0.06f, n);  // wet flesh
  c.FadeEnds(0.0003, 0.05);
  c.Normalize(n.Range(0.78f, 0.88f));
  return c;
}

}  // namespace sound
