#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sound {

// What a clip is for; decides how long it may be and whether it loops.
enum class ClipKind {
  kEffect,    // a short cue: a footstep, a clash, a voice (under a few seconds)
  kAmbience,  // a crowd or a place, several seconds, usually looping
  kMusic,     // a track of its own, eight seconds or more
};

// One synthesised sound: interleaved float PCM in [-1, 1].
struct Clip {
  std::string id;
  int sampleRate = 48000;
  int channels = 1;
  std::vector<float> samples;
  bool loop = false;  // meant to be played looping (the ends join seamlessly)
  ClipKind kind = ClipKind::kEffect;

  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  // The nominal length: how long the clip lasts at pitch 1.
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0; }
};

}  // namespace sound
