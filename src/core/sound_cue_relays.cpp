/*
 * Turns animation and fight sound events into random picks from a cue's range, played through the
 * engine's audio manager. The relay methods choose the cue, by floor for footsteps, and clashes
 * and body hits then add the extras set in the profile.
 */
#include "core/sound_cue_relays.h"

#include "core/audio_manager.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace core {

void PlayRandomCue(const platform::Engine& engine, Cue cue) {
  const CueRange r = RangeOf(cue);
  // Without an audio manager the cue is silently dropped.
  if (auto* audio = AudioManager::instance.get(engine))
    audio->PlaySFXAdjusted(audio->engine().random().Range(r.first, r.last));
}

void PlayRandomCuePlain(const platform::Engine& engine, Cue cue) {
  const CueRange r = RangeOf(cue);
  // Unlike PlayRandomCue, this leaves the source's pitch as it is.
  if (auto* audio = AudioManager::instance.get(engine)) audio->PlaySFX(audio->engine().random().Range(r.first, r.last));
}

// The class using these relays must also be a Component; otherwise this reference cast throws
// std::bad_cast.
platform::Engine& SoundCueRelays::CueEngine() const { return dynamic_cast<const platform::Component&>(*this).engine(); }

void SoundCueRelays::SFXBodyFall() { PlayRandomCue(CueEngine(), Cue::kBodyFall); }

void SoundCueRelays::SFXFootStepRunning() {
  if (CueFloor() == Floor::kHard)
    PlayRandomCue(CueEngine(), Cue::kRunHard);
  else
    PlayRandomCue(CueEngine(), Cue::kRunSoft);
}

void SoundCueRelays::SFXFootStepWalking() {
  if (CueFloor() == Floor::kHard)
    PlayRandomCue(CueEngine(), Cue::kWalkHard);
  else
    PlayRandomCue(CueEngine(), Cue::kWalkSoft);
}

void SoundCueRelays::SFXSwordClash() {
  PlayRandomCue(CueEngine(), Cue::kClash);
  Extras(profile_.clash);
}

void SoundCueRelays::SFXSwordSwoosh() { PlayRandomCue(CueEngine(), Cue::kSwoosh); }

void SoundCueRelays::SFXDrawSword() { PlayRandomCue(CueEngine(), Cue::kDrawSword); }

void SoundCueRelays::SFXHitBody() {
  PlayRandomCue(CueEngine(), Cue::kHitBody);
  Extras(profile_.hit);
}

void SoundCueRelays::Extras(const CueExtras& extras) {
  // InCrowdArena is asked only when the setting depends on it.
  const bool crowd = extras.crowd == CueExtras::Crowd::kAlways ||
                     (extras.crowd == CueExtras::Crowd::kCrowdArenaOnly && InCrowdArena());
  if (crowd) PlayRandomCuePlain(CueEngine(), Cue::kCrowdReaction);
  if (extras.vibrate) {
    // Vibration also needs a live audio manager; the camera shake does not.
    if (AudioManager::instance.get(CueEngine())) CueEngine().device().Vibrate();
  }
  if (extras.shake) ShakeCamera();
}

}  // namespace core
