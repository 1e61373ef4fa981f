#pragma once

#include <memory>
#include <string>

#include "client/audio_sync.h"
#include "client/sound/catalogue.h"
#include "client/sound/mixer.h"
#include "client/sound/sdl_audio_output.h"
#include "platform/engine/engine.h"

namespace client {

// The game's sound: the synthesised catalogue, the mixer, the SDL device and
// the per-frame sync from the scene's audio sources. Without a device the
// game runs silent (and says so once).
class GameAudio {
 public:
  GameAudio();
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // Opens the audio device; false (with the reason) when there is none.
  bool Start(std::string* error);
  void Sync(const platform::Engine& engine) { sync_.Sync(engine); }
  bool Playing() const { return output_ != nullptr; }
  sound::Mixer& mixer() { return mixer_; }
  // Waits until every sound is made (the catalogue makes them in the
  // background from the start): a measure of frames then counts frames alone.
  void WaitUntilAllMade() const { catalogue_.WaitUntilAllReady(); }

 private:
  sound::Catalogue catalogue_;
  sound::Mixer mixer_;
  AudioSync sync_;
  std::unique_ptr<sound::SdlAudioOutput> output_;
};

}  // namespace client
