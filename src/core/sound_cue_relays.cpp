#include "core/sound_cue_relays.h"

#include "core/audio_manager.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace core {

void PlayRandomCue(Cue cue) {
  const CueRange r = RangeOf(cue);
  if (auto* audio = AudioManager::instance.get())
    audio->PlaySFXAdjusted(audio->engine().random().Range(r.first, r.last));
}

void PlayRandomCuePlain(Cue cue) {
  const CueRange r = RangeOf(cue);
  if (auto* audio = AudioManager::instance.get()) audio->PlaySFX(audio->engine().random().Range(r.first, r.last));
}

void SoundCueRelays::SFXBodyFall() { PlayRandomCue(Cue::kBodyFall); }

void SoundCueRelays::SFXFootStepRunning() {
  if (CueFloor() == Floor::kHard)
    PlayRandomCue(Cue::kRunHard);
  else
    PlayRandomCue(Cue::kRunSoft);
}

void SoundCueRelays::SFXFootStepWalking() {
  if (CueFloor() == Floor::kHard)
    PlayRandomCue(Cue::kWalkHard);
  else
    PlayRandomCue(Cue::kWalkSoft);
}

void SoundCueRelays::SFXSwordClash() {
  PlayRandomCue(Cue::kClash);
  Extras(profile_.clash);
}

void SoundCueRelays::SFXSwordSwoosh() { PlayRandomCue(Cue::kSwoosh); }

void SoundCueRelays::SFXDrawSword() { PlayRandomCue(Cue::kDrawSword); }

void SoundCueRelays::SFXHitBody() {
  PlayRandomCue(Cue::kHitBody);
  Extras(profile_.hit);
}

void SoundCueRelays::Extras(const CueExtras& extras) {
  const bool crowd = extras.crowd == CueExtras::Crowd::kAlways ||
                     (extras.crowd == CueExtras::Crowd::kCrowdArenaOnly && InCrowdArena());
  if (crowd) PlayRandomCuePlain(Cue::kCrowdReaction);
  if (extras.vibrate) {
    if (auto* audio = AudioManager::instance.get()) audio->engine().device().Vibrate();
  }
  if (extras.shake) ShakeCamera();
}

}  // namespace core
