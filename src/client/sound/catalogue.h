#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "client/sound/clip.h"

namespace sound {

// Every sound of the game, synthesised at start-up (there are no sound files).
// Clip ids: the effect table as "sfx00".."sfx72", the named sources by their
// field names ("mainMenuMusic", "murmer01", "dojoAmbience03",
// "mapMusicBaseSource", ...). The effect entries that start the crowd and
// ambience loops (29-31, 37-39, 60-68) share the clip of the matching named
// source.
//
// Construction returns at once; the clips are made on worker threads, short
// cues first. Asking for a clip that is not made yet makes it on the asking
// thread (or waits for the worker already on it), so a caller never sees a
// half-made clip. Clips live as long as the catalogue.
class Catalogue {
 public:
  struct Options {
    int sampleRate = 48000;
    // Background threads making every clip, short cues first. With none, a
    // clip is made only when first asked for.
    int workers = 2;
  };

  Catalogue();
  explicit Catalogue(Options options);
  ~Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // The clip, made if need be; nullptr for an unknown id.
  const Clip* Find(std::string_view id) const;
  bool Knows(std::string_view id) const;
  bool IsReady(std::string_view id) const;
  // Makes (or waits for) every clip.
  void WaitUntilAllReady() const;
  // Every id, in making order (effect cues first).
  std::vector<std::string> Ids() const;
  int SampleRate() const { return rate_; }

 private:
  struct Entry;
  Entry* Resolve(std::string_view id) const;
  void Make(Entry& e) const;  // makes the clip here, or waits for whoever is making it
  void WorkerLoop();

  int rate_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::map<std::string, std::size_t, std::less<>> byId_;
  mutable std::mutex mutex_;
  mutable std::condition_variable madeOne_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;
};

}  // namespace sound
