#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "client/sound/catalogue.h"
#include "client/sound/clip.h"

namespace sound::testing {

// The catalogue the tests share; it makes clips only when asked.
const Catalogue& SharedCatalogue();

// Every clip id the game relies on, spelled out here rather than taken from
// the catalogue, so a missing one fails.
std::vector<std::string> ExpectedIds();

// What each id must be: its kind and whether it loops.
struct Expectation {
  ClipKind kind;
  bool loop;
};
Expectation ExpectedFor(const std::string& id);

float Peak(const float* s, std::size_t n);
float Rms(const float* s, std::size_t n);

// Hand-made clips with known content, for mixer tests.
Clip ConstantClip(const std::string& id, float value, std::size_t frames, bool loop = false);
Clip SineClip(const std::string& id, float freq, float amp, std::size_t frames, bool loop = false);

}  // namespace sound::testing
