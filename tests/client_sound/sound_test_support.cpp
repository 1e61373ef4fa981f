/*
 * Supplies clips with known content, level measurements, and a list of expected ids and properties
 * kept apart from the catalogue. The list and the expectations share one family table, in which a
 * named ambience clip also has a numbered sfx id, so both change together when the table does.
 */
#include "sound_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace sound::testing {
namespace {

// Pads to two digits, as in sfx05 or murmer01.
std::string Num(const char* prefix, int n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
  return buf;
}

struct LoopFamily {
  const char* name;
  // The sfx number of variant 1; the next two follow it, so harborAmbience03 pairs with sfx65.
  int firstEffect;
  bool loop;
};
constexpr LoopFamily kFamilies[] = {
    {"murmer", 29, true},         {"winCrowd", 37, false},    {"forestAmbience", 60, true},
    {"harborAmbience", 63, true}, {"dojoAmbience", 66, true},
};

}  // namespace

// Built once, on the first call, and then shared by reference.
const Catalogue& SharedCatalogue() {
  static const Catalogue catalogue(Catalogue::Options{48000, 0});
  return catalogue;
}

// Gives 94 ids: 73 numbered, 15 from the families and 6 for music.
std::vector<std::string> ExpectedIds() {
  std::vector<std::string> ids;
  for (int i = 0; i <= 72; ++i) ids.push_back(Num("sfx", i));
  for (const auto& f : kFamilies) {
    for (int v = 1; v <= 3; ++v) ids.push_back(Num(f.name, v));
  }
  for (const char* music : {"mainMenuMusic", "countdownMusic", "mapMusicBaseSource", "mapMusicDrumsSource",
                            "mapMusicBattleDrumsSource", "bossMusicSource"}) {
    ids.push_back(music);
  }
  return ids;
}

// The order matters. Families come first, or sfx38 would pass for a plain effect instead of
// winCrowd02, and countdownMusic must be caught before the general music rule makes it loop. An id
// that fits nothing throws.
Expectation ExpectedFor(const std::string& id) {
  for (const auto& f : kFamilies) {
    for (int v = 1; v <= 3; ++v) {
      if (id == Num(f.name, v) || id == Num("sfx", f.firstEffect + v - 1)) return {ClipKind::kAmbience, f.loop};
    }
  }
  if (id == "countdownMusic") return {ClipKind::kMusic, false};
  if (id.find("Music") != std::string::npos) return {ClipKind::kMusic, true};
  if (id.rfind("sfx", 0) == 0) return {ClipKind::kEffect, false};
  throw std::invalid_argument("no expectation for " + id);
}

float Peak(const float* s, std::size_t n) {
  float p = 0.0f;
  for (std::size_t i = 0; i < n; ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

// Sums in double to limit rounding over long clips; an empty range gives 0 instead of a division
// by zero.
float Rms(const float* s, std::size_t n) {
  if (n == 0) return 0.0f;
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

Clip ConstantClip(const std::string& id, float value, std::size_t frames, bool loop) {
  Clip c;
  c.id = id;
  c.samples.assign(frames, value);
  c.loop = loop;
  return c;
}

// The rate is fixed at 48000, so 1000 Hz takes 48 frames per cycle, and 48000 frames hold whole
// cycles that loop without a step.
Clip SineClip(const std::string& id, float freq, float amp, std::size_t frames, bool loop) {
  Clip c;
  c.id = id;
  c.loop = loop;
  c.samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    c.samples[i] = amp * static_cast<float>(std::sin(2.0 * std::numbers::pi * freq * static_cast<double>(i) / 48000.0));
  }
  return c;
}

}  // namespace sound::testing
