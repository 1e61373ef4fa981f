#pragma once

#include <memory>
#include <string>

#include "client/sound/mixer.h"

namespace sound {

// Plays a mixer through the default SDL audio device: SDL's audio thread
// calls the mixer's Render. The mixer must outlive the output.
class SdlAudioOutput {
 public:
  // Opens and starts the device in the mixer's format (float, its rate and
  // channels; SDL converts if the hardware differs). Null, with `error`
  // filled, when there is no usable device: the game then runs silent.
  static std::unique_ptr<SdlAudioOutput> Open(Mixer& mixer, std::string* error, int bufferFrames = 512);
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Holds or lets go of the device (the mixer keeps its voices).
  void SetPaused(bool paused);
  int BufferFrames() const { return bufferFrames_; }

 private:
  SdlAudioOutput(Mixer& mixer, unsigned device, int bufferFrames);
  static void Callback(void* self, unsigned char* stream, int bytes);

  Mixer& mixer_;
  unsigned device_;
  int bufferFrames_;
};

}  // namespace sound
