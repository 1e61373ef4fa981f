#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_source.h"

namespace platform {
class Engine;
}

namespace driver {

// What a player hears, as the window's mixer would follow it: every start of
// an audio source ("play INDEX PITCH SOURCE", INDEX the effect-table index or
// "-" for a source outside the table) and every pause, resume and stop of a
// sound that would not end by itself ("pause SOURCE", ...). SOURCE is the
// name of the source's object; pitch has 3 decimals.
class SoundLog {
 public:
  // Notes what changed since the last look; the driver looks after every
  // frame and every command.
  void Look(const platform::Engine& engine);
  // The lines noted since the last call.
  std::vector<std::string> Take();

 private:
  struct Seen {
    std::weak_ptr<char> token;
    std::uint32_t plays = 0;
    platform::AudioSource::State state = platform::AudioSource::State::kStopped;
  };
  std::unordered_map<const platform::AudioSource*, Seen> seen_;
  std::vector<std::string> lines_;
};

}  // namespace driver
