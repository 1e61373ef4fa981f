#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "client/sound/mixer.h"
#include "platform/engine/engine.h"

namespace platform {
class AudioSource;
}

namespace client {

// Brings the mixer in line with the scene's audio sources after a frame: one
// voice per source (clip, play count, state, loop, volume, pitch); a source
// that is gone has its voice let go.
class AudioSync {
 public:
  // Whether a clip is made yet: a source waits for its clip rather than make
  // the game thread synthesise it (none: every clip is ready).
  using ClipReady = std::function<bool(std::string_view clipId)>;

  explicit AudioSync(sound::Mixer& mixer, ClipReady ready = nullptr) : mixer_(mixer), ready_(std::move(ready)) {}

  void Sync(const platform::Engine& engine);
  // Sources seen in the last Sync.
  int SourceCount() const { return static_cast<int>(known_.size()); }
  // The mixer's id for a source seen in the last Sync (0 if unknown).
  std::uint64_t IdOf(const platform::AudioSource& source) const;

 private:
  struct Known {
    std::weak_ptr<char> token;
    std::uint64_t id;
    std::uint64_t seenInSync;
  };
  sound::Mixer& mixer_;
  ClipReady ready_;
  std::unordered_map<const platform::AudioSource*, Known> known_;
  std::uint64_t nextId_ = 1;
  std::uint64_t syncs_ = 0;
};

}  // namespace client
