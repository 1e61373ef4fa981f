/*
 * Asks SDL for a device in the mixer's own format, then lets SDL's audio thread pull each buffer
 * through Callback into Render until the device is closed.
 */
#include "client/sound/sdl_audio_output.h"

#include <SDL.h>

namespace sound {

SdlAudioOutput::SdlAudioOutput(Mixer& mixer, unsigned device, int bufferFrames)
    : mixer_(mixer), device_(device), bufferFrames_(bufferFrames) {}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(Mixer& mixer, std::string* error, int bufferFrames) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("audio init failed: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput(mixer, 0, bufferFrames));
  SDL_AudioSpec want{};
  want.freq = mixer.SampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(mixer.Channels());
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &SdlAudioOutput::Callback;
  // The callback keeps this raw pointer, which stays valid when the unique_ptr moves to the caller
  // because the object itself stays put.
  want.userdata = out.get();
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    if (error) *error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  out->device_ = id;
  out->bufferFrames_ = have.samples;
  // SDL opens devices paused, so no callback can run before the fields above are set.
  SDL_PauseAudioDevice(id, 0);
  return out;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::SetPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  auto* out = static_cast<SdlAudioOutput*>(self);
  // SDL counts bytes over all channels: 4096 bytes of stereo float make 512 frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / out->mixer_.Channels();
  out->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace sound
