#include "client/sound/music_tracks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/sound/instruments.h"
#include "client/sound/levels.h"
#include "client/sound/noise_source.h"
#include "core/sound_cues.h"

namespace sound {
namespace {

// Semitone offsets of two pentatonic modes: the dark "in" and the bright "yo".
constexpr int kInScale[5] = {0, 1, 5, 7, 8};
constexpr int kYoScale[5] = {0, 2, 5, 7, 9};

// A track's length is the table's (the headless game steps its sources by
// it); the tracks are written in beats, so the length must hold whole ones.
constexpr float TrackSeconds(core::Track t) { return core::RowOf(t).seconds; }
constexpr int BeatsIn(core::Track t, float beat) { return static_cast<int>(TrackSeconds(t) / beat + 0.5f); }
constexpr bool WholeBeats(core::Track t, float beat) {
  const float rest = TrackSeconds(t) - static_cast<float>(BeatsIn(t, beat)) * beat;
  return rest < 1e-3f && rest > -1e-3f;
}

float Note(float root, const int* scale, int degree) {
  const int octave = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
  const int step = degree - octave * 5;
  return root * std::pow(2.0f, static_cast<float>(octave * 12 + scale[step]) / 12.0f);
}

// A melody as scale degrees, one per beat (or per half beat): a motif, the
// motif again with a new ending, an answer, and the motif closing on the root.
std::vector<int> Melody(NoiseSource& n, int notesPerPhrase) {
  std::vector<int> motif(static_cast<std::size_t>(notesPerPhrase));
  int d = n.Pick(2, 5);
  for (int& m : motif) {
    m = d;
    d = std::clamp(d + n.Pick(-2, 2), 0, 8);
  }
  std::vector<int> answer(motif.size());
  d = motif.back() + 2;
  for (int& m : answer) {
    m = d;
    d = std::clamp(d + n.Pick(-2, 1), 1, 9);
  }
  std::vector<int> out;
  auto append = [&out](const std::vector<int>& p) { out.insert(out.end(), p.begin(), p.end()); };
  append(motif);
  auto varied = motif;
  varied.back() = std::clamp(varied.back() + 2, 0, 9);
  append(varied);
  append(answer);
  auto closing = motif;
  closing.back() = 5;  // the root, an octave up
  append(closing);
  return out;
}

}  // namespace

Canvas MainMenuMusic(int rate) {
  NoiseSource n(2000);
  constexpr float kBeat = 0.75f;  // 80 beats a minute
  constexpr core::Track kTrack = core::Track::kMainMenuMusic;
  static_assert(WholeBeats(kTrack, kBeat) && BeatsIn(kTrack, kBeat) == 32, "the tune is 32 beats");
  constexpr int kBeats = BeatsIn(kTrack, kBeat);
  Canvas c(rate, TrackSeconds(kTrack), true);
  const float root = 329.63f;  // E4, in the dark mode
  // Drone: low root and fifth, blown softly, overlapping so it never breathes out.
  for (int k = 0; k < kBeats; k += 8) {
    AddBlown(c, k * kBeat, root / 4.0f, 0.25f, 8.5f * kBeat, n);
    AddBlown(c, k * kBeat + 0.3, root * 1.4983f / 4.0f, 0.12f, 8.0f * kBeat, n);
  }
  // Koto melody, a note a beat, with a grace note now and then.
  const auto melody = Melody(n, 8);
  for (int k = 0; k < kBeats; ++k) {
    const float f = Note(root, kInScale, melody[static_cast<std::size_t>(k)]);
    AddPluck(c, k * kBeat, f, 0.5f, 2.2f, 0.45f, n);
    if (k % 4 == 3)
      AddPluck(c, (k + 0.5) * kBeat, Note(root, kInScale, melody[static_cast<std::size_t>(k)] + 1), 0.3f, 1.5f, 0.4f,
               n);
  }
  // Low arpeggio in half beats: root, fifth, octave.
  constexpr int kArp[4] = {-5, -2, 0, -2};
  for (int k = 0; k < kBeats * 2; ++k) {
    AddPluck(c, k * kBeat * 0.5, Note(root, kInScale, kArp[k % 4]), 0.22f, 1.2f, 0.25f, n);
  }
  // Soft taiko on each bar's first and third beats.
  for (int k = 0; k < kBeats; k += 2) {
    const float amp = k % 4 == 0 ? 0.5f : 0.25f;
    AddDrum(c, k * kBeat, 95.0f, 55.0f, amp, 0.25f, 0.3f, 700.0f, n);
  }
  // The flute answers in the second half.
  for (int k = 16; k < kBeats; k += 4) {
    AddBlown(c, k * kBeat + 0.1, Note(root, kInScale, melody[static_cast<std::size_t>(k)] + 5), 0.15f, 3.5f * kBeat, n);
  }
  c.NormalizeRms(kBedRms);
  return c;
}

Canvas CountdownMusic(int rate) {
  NoiseSource n(2100);
  constexpr double kHit = 8.9;  // the round's three-second lead-in and its 5.9 s countdown
  static_assert(TrackSeconds(core::Track::kCountdownMusic) > kHit + 0.5, "the big hit rings out");
  Canvas c(rate, TrackSeconds(core::Track::kCountdownMusic));
  // Drums coming closer and faster: the gap shrinks from 0.6 s to 0.12 s.
  double t = 0.0;
  int k = 0;
  while (t < kHit - 0.1) {
    const float u = static_cast<float>(t / kHit);
    const float amp = 0.25f + 0.6f * u * u;
    if (k % 2 == 0) {
      AddDrum(c, t, 110.0f, 52.0f, amp, 0.2f, 0.4f, 800.0f, n);
    } else {
      AddDrum(c, t, 220.0f, 140.0f, amp * 0.6f, 0.08f, 0.6f, 2500.0f, n);
    }
    t += 0.6 - 0.48 * u;
    ++k;
  }
  // A low drone that creeps up a semitone, and a trembling high note above it.
  const float rateF = static_cast<float>(rate);
  const std::size_t len = c.At(kHit);
  float phase = 0.0f;
  for (std::size_t i = 0; i < len; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(len);
    phase += 55.0f * std::pow(2.0f, u / 12.0f) / rateF;
    const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
    c[i] += 0.08f * (0.3f + u) * saw;
  }
  for (double at = 3.0; at < kHit; at += 1.5) AddBlown(c, at, 659.26f, 0.05f + 0.02f * static_cast<float>(at), 1.6f, n);
  // The round begins: one big hit.
  AddDrum(c, kHit, 90.0f, 40.0f, 1.3f, 0.35f, 0.8f, 1200.0f, n);
  AddNoiseBurst(c, kHit, 4000.0f, 0.5f, 0.4f, 0.001f, 0.25f, n);
  c.FadeEnds(0.01, 0.2);
  c.Normalize(0.7f);
  return c;
}

namespace {

constexpr float kMapBeat = 0.6f;  // 100 beats a minute
constexpr core::Track kMapBase = core::Track::kMapMusicBase;
static_assert(WholeBeats(kMapBase, kMapBeat) && BeatsIn(kMapBase, kMapBeat) == 32, "the tune is 32 beats");
static_assert(TrackSeconds(core::Track::kMapMusicDrums) == TrackSeconds(kMapBase) &&
                  TrackSeconds(core::Track::kMapMusicBattleDrums) == TrackSeconds(kMapBase),
              "the map layers loop in step");
constexpr int kMapBeats = BeatsIn(kMapBase, kMapBeat);

}  // namespace

double MapMusicSeconds() { return TrackSeconds(kMapBase); }

Canvas MapMusicBase(int rate) {
  NoiseSource n(2200);
  Canvas c(rate, MapMusicSeconds(), true);
  const float root = 293.66f;  // D4, in the bright mode
  for (int k = 0; k < kMapBeats; k += 8) {
    AddBlown(c, k * kMapBeat, root / 4.0f, 0.2f, 8.4f * kMapBeat, n);
  }
  const auto melody = Melody(n, 16);  // half-beat notes
  for (int k = 0; k < kMapBeats * 2; ++k) {
    const int d = melody[static_cast<std::size_t>(k)];
    if (k % 8 == 7) continue;  // breathe at the end of each bar
    AddPluck(c, k * kMapBeat * 0.5, Note(root, kYoScale, d), k % 2 == 0 ? 0.45f : 0.3f, 1.6f, 0.5f, n);
  }
  constexpr int kBass[8] = {-10, -10, -7, -8, -10, -10, -6, -5};
  for (int bar = 0; bar < kMapBeats / 4; ++bar) {
    AddPluck(c, bar * 4 * kMapBeat, Note(root, kYoScale, kBass[bar]), 0.5f, 2.0f, 0.2f, n);
    AddPluck(c, (bar * 4 + 2) * kMapBeat, Note(root, kYoScale, kBass[bar] + 3), 0.35f, 1.6f, 0.2f, n);
  }
  c.Normalize(0.55f);
  return c;
}

Canvas MapMusicDrums(int rate) {
  NoiseSource n(2300);
  Canvas c(rate, MapMusicSeconds(), true);
  for (int k = 0; k < kMapBeats; ++k) {
    const double at = k * kMapBeat;
    if (k % 2 == 1) AddDrum(c, at, 260.0f, 180.0f, 0.5f, 0.07f, 0.5f, 3000.0f, n);  // hand drum on the off beats
    if (k % 4 == 0) AddDrum(c, at, 100.0f, 60.0f, 0.6f, 0.18f, 0.3f, 800.0f, n);
    for (int s = 0; s < 2; ++s) {  // shaker in eighths
      AddNoiseBurst(c, at + s * kMapBeat * 0.5, 7000.0f, 0.8f, s == 0 ? 0.25f : 0.15f, 0.004f, 0.02f, n);
    }
  }
  c.Normalize(0.5f);
  return c;
}

Canvas MapMusicBattleDrums(int rate) {
  NoiseSource n(2400);
  Canvas c(rate, MapMusicSeconds(), true);
  // Two taiko: a low one on the beat and a high one rolling in sixteenths.
  for (int k = 0; k < kMapBeats * 4; ++k) {
    const double at = k * kMapBeat * 0.25;
    const int inBar = k % 16;
    if (inBar == 0 || inBar == 6 || inBar == 8 || inBar == 11) {
      AddDrum(c, at, 120.0f, 48.0f, inBar == 0 ? 1.0f : 0.75f, 0.28f, 0.5f, 900.0f, n);
    }
    const bool roll = (k / 16) % 2 == 1 && inBar >= 12;
    if (inBar % 4 == 2 || roll) AddDrum(c, at, 300.0f, 200.0f, roll ? 0.35f : 0.45f, 0.06f, 0.8f, 3500.0f, n);
    if (inBar % 2 == 0) AddNoiseBurst(c, at, 3000.0f, 1.5f, 0.12f, 0.001f, 0.01f, n);  // rim clicks
  }
  c.Normalize(0.6f);
  return c;
}

Canvas BossMusic(int rate) {
  NoiseSource n(2500);
  constexpr float kBeat = 0.5f;  // 120 beats a minute
  constexpr core::Track kTrack = core::Track::kBossMusic;
  static_assert(WholeBeats(kTrack, kBeat) && BeatsIn(kTrack, kBeat) % 8 == 0, "whole bars of the ostinato");
  constexpr int kBeats = BeatsIn(kTrack, kBeat);
  Canvas c(rate, TrackSeconds(kTrack), true);
  const float root = 220.0f;  // A3, dark mode
  // A driving low ostinato in eighths.
  constexpr int kOstinato[8] = {0, 0, 1, 0, 3, 2, 1, 0};
  for (int k = 0; k < kBeats * 2; ++k) {
    const int shift = (k / 16) % 4 == 2 ? 1 : 0;
    AddPluck(c, k * kBeat * 0.5, Note(root, kInScale, kOstinato[k % 8] - 5 + shift), 0.45f, 0.9f, 0.6f, n);
  }
  // War drums.
  for (int k = 0; k < kBeats * 2; ++k) {
    const double at = k * kBeat * 0.5;
    const int inBar = k % 8;
    if (inBar == 0 || inBar == 3 || inBar == 4) AddDrum(c, at, 110.0f, 42.0f, 1.0f, 0.3f, 0.6f, 900.0f, n);
    if (inBar == 2 || inBar == 6) AddDrum(c, at, 320.0f, 210.0f, 0.5f, 0.07f, 0.8f, 3500.0f, n);
  }
  // A fierce flute line over it.
  const auto melody = Melody(n, 4);
  for (int k = 0; k < static_cast<int>(melody.size()); ++k) {
    AddBlown(c, k * 2 * kBeat, Note(root, kInScale, melody[static_cast<std::size_t>(k)] + 5), 0.18f, 2.0f * kBeat, n);
  }
  c.Normalize(0.65f);
  return c;
}

}  // namespace sound
