#include "core/sound_cue_relays.h"

#include "core/audio_manager.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace core {

void PlayRandomCue(int first, int last) {
  if (auto* audio = AudioManager::instance.get()) audio->PlaySFXAdjusted(audio->engine().random().Range(first, last));
}

void PlayRandomCuePlain(int first, int last) {
  if (auto* audio = AudioManager::instance.get()) audio->PlaySFX(audio->engine().random().Range(first, last));
}

void SoundCueRelays::SFXBodyFall() { PlayRandomCue(0, 4); }

void SoundCueRelays::SFXFootStepRunning() {
  if (CueFloor() == Floor::kHard)
    PlayRandomCue(5, 9);
  else
    PlayRandomCue(54, 56);
}

void SoundCueRelays::SFXFootStepWalking() {
  if (CueFloor() == Floor::kHard)
    PlayRandomCue(10, 13);
  else
    PlayRandomCue(45, 53);
}

void SoundCueRelays::SFXSwordClash() {
  PlayRandomCue(14, 18);
  Extras(profile_.clash);
}

void SoundCueRelays::SFXSwordSwoosh() { PlayRandomCue(19, 21); }

void SoundCueRelays::SFXDrawSword() { PlayRandomCue(27, 28); }

void SoundCueRelays::SFXHitBody() {
  PlayRandomCue(22, 26);
  Extras(profile_.hit);
}

void SoundCueRelays::Extras(const CueExtras& extras) {
  const bool crowd = extras.crowd == CueExtras::Crowd::kAlways ||
                     (extras.crowd == CueExtras::Crowd::kCrowdArenaOnly && InCrowdArena());
  if (crowd) PlayRandomCuePlain(32, 36);
  if (extras.vibrate) {
    if (auto* audio = AudioManager::instance.get()) audio->engine().device().Vibrate();
  }
  if (extras.shake) ShakeCamera();
}

}  // namespace core
