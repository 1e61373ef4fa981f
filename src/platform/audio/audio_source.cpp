/*
 * Moves a sound between stopped, playing and paused, and runs its play position forward until the
 * clip loops or ends.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

namespace platform {

void AudioSource::Play() {
  state_ = State::kPlaying;
  position_ = 0;
  ++playCount_;
}

void AudioSource::Stop() {
  state_ = State::kStopped;
  position_ = 0;
}

void AudioSource::Pause() {
  // A stopped source stays stopped here, so a later UnPause cannot start it.
  if (state_ == State::kPlaying) state_ = State::kPaused;
}

void AudioSource::UnPause() {
  if (state_ == State::kPaused) state_ = State::kPlaying;
}

void AudioSource::Advance(float unscaledDt) {
  if (state_ != State::kPlaying) return;
  position_ += unscaledDt * std::fabs(pitch);
  if (position_ < clipLength) return;
  if (loop && clipLength > 0) {
    // Keeps the overshoot: position 2.5 in a looping 2 second clip goes on from 0.5.
    position_ = std::fmod(position_, clipLength);
  } else {
    state_ = State::kStopped;
    position_ = 0;
  }
}

void AudioSource::Bind(Binder<AudioSource>& b) {
  b.Op("Play", &AudioSource::Play).Op("Stop", &AudioSource::Stop).Op("Pause", &AudioSource::Pause);
  b.Op("UnPause", &AudioSource::UnPause);
  b.Field("clip", &AudioSource::clip).Field("loop", &AudioSource::loop).Field("volume", &AudioSource::volume);
  b.Field("pitch", &AudioSource::pitch);
}

}  // namespace platform
