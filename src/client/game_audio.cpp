#include "client/game_audio.h"

namespace client {

GameAudio::GameAudio()
    : mixer_(catalogue_.SampleRate(), 2, [this](std::string_view id) { return catalogue_.Find(id); }),
      sync_(mixer_, [this](std::string_view id) { return catalogue_.IsReady(id); }) {}

// The device stops calling the mixer before the mixer goes.
GameAudio::~GameAudio() { output_.reset(); }

bool GameAudio::Start(std::string* error) {
  output_ = sound::SdlAudioOutput::Open(mixer_, error);
  return output_ != nullptr;
}

}  // namespace client
