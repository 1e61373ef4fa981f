/*
 * Sets up crowd sounds as CrowdSettings, lets RenderCrowd fill the canvas, then finishes the
 * level. The reaction and the winning crowd are one-shots with faded ends and a set peak, while
 * the murmur is folded into a loop.
 */
#include "client/sound/crowd_cues.h"

#include "client/sound/crowd_voices.h"
#include "client/sound/levels.h"
#include "client/sound/noise_source.h"

namespace sound {

Canvas CrowdReaction(int rate, int variant) {
  NoiseSource n(1400 + variant);
  // Even variants cheer, odd ones give the "Ooh".
  const bool cheer = variant % 2 == 0;
  const float length = n.Range(1.1f, 1.5f);
  Canvas c(rate, length);
  CrowdSettings s;
  s.talkers = 22;
  if (cheer) {
    // "Hey!" / "Yeah!": high, open vowels, voices rising together.
    s.pitchLow = 170.0f;
    s.pitchHigh = 340.0f;
    s.pitchGlide = 0.15f;
    s.formant1 = n.Range(750.0f, 850.0f);
    s.formant2 = n.Range(1300.0f, 1700.0f);
    s.syllableMin = 0.35f;
    s.syllableMax = 0.8f;
    s.gapMin = 0.01f;
    s.gapMax = 0.05f;
    s.breath = 0.5f;
    s.claps = 14.0f;
    // The last point sits at the drawn length, so the swell closes with the canvas however long it
    // is.
    s.level = {{0.0f, 0.0f}, {0.06f, 1.0f}, {0.35f, 0.85f}, {length, 0.0f}};
  } else {
    // "Ooh!": a rounded vowel, breathy, a swell and a sigh.
    s.pitchLow = 140.0f;
    s.pitchHigh = 280.0f;
    s.pitchGlide = 0.12f;
    s.formant1 = n.Range(380.0f, 450.0f);
    s.formant2 = n.Range(750.0f, 900.0f);
    s.vowelSpread = 0.1f;
    s.syllableMin = 0.6f;
    s.syllableMax = 1.0f;
    s.gapMin = 0.01f;
    s.gapMax = 0.03f;
    s.breath = 1.1f;
    s.level = {{0.0f, 0.0f}, {0.15f, 1.0f}, {0.5f, 0.7f}, {length, 0.0f}};
  }
  RenderCrowd(c, s, n);
  c.FadeEnds(0.005, 0.1);
  c.Normalize(n.Range(0.55f, 0.65f));
  return c;
}

Canvas CrowdMurmur(int rate, int variant) {
  NoiseSource n(1500 + variant);
  constexpr double kLoop = 8.0;
  constexpr double kOverlap = 1.0;
  // Renders 9 seconds for an 8-second loop.
  Canvas c(rate, kLoop + kOverlap);
  CrowdSettings s;
  s.talkers = 18 + 4 * variant;
  s.pitchLow = 95.0f;
  s.pitchHigh = 230.0f;
  s.formant1 = 550.0f + 40.0f * static_cast<float>(variant);
  s.formant2 = 1150.0f;
  s.vowelSpread = 0.35f;
  s.breath = 0.45f;
  s.claps = variant == 2 ? 0.6f : 0.0f;
  RenderCrowd(c, s, n);
  c.FoldTailIntoStart(kOverlap);
  // Matches average loudness instead of peak, after the fold so that the level is measured on the
  // loop as played.
  c.NormalizeRms(kBedRms);
  return c;
}

Canvas WinningCrowd(int rate, int variant) {
  NoiseSource n(1600 + variant);
  const float length = 6.5f + 0.5f * static_cast<float>(variant);
  Canvas c(rate, length);
  CrowdSettings s;
  s.talkers = 30;
  s.pitchLow = 160.0f;
  s.pitchHigh = 360.0f;
  s.pitchGlide = 0.12f;
  s.formant1 = 780.0f;
  s.formant2 = 1450.0f;
  s.syllableMin = 0.3f;
  s.syllableMax = 0.9f;
  s.gapMin = 0.02f;
  s.gapMax = 0.2f;
  s.breath = 0.7f;
  s.claps = 28.0f;
  s.whistles = 0.8f;
  // The final fall takes 2.5 seconds in each variant: variant 1 lasts 7 seconds and starts falling
  // at 4.5.
  s.level = {{0.0f, 0.15f}, {1.2f, 1.0f}, {length - 2.5f, 0.85f}, {length, 0.0f}};
  RenderCrowd(c, s, n);
  // Fades come before Normalize because they can lower the peak it measures.
  c.FadeEnds(0.01, 0.3);
  c.Normalize(0.7f);
  return c;
}

}  // namespace sound
