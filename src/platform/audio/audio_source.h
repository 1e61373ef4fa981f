#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"

namespace platform {

// A sound source: play (from the start), stop, pause, loop, volume, pitch.
// It keeps only state; the window client's mixer follows that state after
// every frame (a new play count means "start again"), and the headless game
// advances the play position itself so a one-shot ends when its clip would.
class AudioSource : public Behaviour<AudioSource> {
 public:
  static constexpr const char* kTypeName = "AudioSource";
  enum class State { kStopped, kPlaying, kPaused };

  AudioSource() = default;
  AudioSource(std::string clipId, float clipSeconds, bool looping)
      : clip(std::move(clipId)), clipLength(clipSeconds), loop(looping) {}

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return state_ == State::kPlaying; }
  State state() const { return state_; }
  std::uint32_t PlayCount() const { return playCount_; }
  float Position() const { return position_; }

  // The engine's audio step: unscaled time, as sound does not stop for a pause menu.
  void Advance(float unscaledDt);

  static void Bind(Binder<AudioSource>& b);

  std::string clip;      // id of the synthesised sound
  float clipLength = 1;  // seconds at pitch 1
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  bool playOnAwake = false;
  // Music follows the player's music volume; everything else the effects volume.
  bool music = false;

  void Awake() override {
    if (playOnAwake) Play();
  }

 private:
  State state_ = State::kStopped;
  std::uint32_t playCount_ = 0;
  float position_ = 0;
};

}  // namespace platform
