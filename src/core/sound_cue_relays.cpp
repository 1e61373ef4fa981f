#include "core/sound_cue_relays.h"

#include "core/audio_manager.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace core {

void PlayRandomCue(const platform::Engine& engine, int first, int last) {
  if (auto* audio = AudioManager::instance.get(engine))
    audio->PlaySFXAdjusted(audio->engine().random().Range(first, last));
}

void PlayRandomCuePlain(const platform::Engine& engine, int first, int last) {
  if (auto* audio = AudioManager::instance.get(engine)) audio->PlaySFX(audio->engine().random().Range(first, last));
}

platform::Engine& SoundCueRelays::CueEngine() const { return dynamic_cast<const platform::Component&>(*this).engine(); }

void SoundCueRelays::SFXBodyFall() { PlayRandomCue(CueEngine(), 0, 4); }

void SoundCueRelays::SFXFootStepRunning() {
  if (CueFloor() == Floor::kHard)
    PlayRandomCue(CueEngine(), 5, 9);
  else
    PlayRandomCue(CueEngine(), 54, 56);
}

void SoundCueRelays::SFXFootStepWalking() {
  if (CueFloor() == Floor::kHard)
    PlayRandomCue(CueEngine(), 10, 13);
  else
    PlayRandomCue(CueEngine(), 45, 53);
}

void SoundCueRelays::SFXSwordClash() {
  PlayRandomCue(CueEngine(), 14, 18);
  Extras(profile_.clash);
}

void SoundCueRelays::SFXSwordSwoosh() { PlayRandomCue(CueEngine(), 19, 21); }

void SoundCueRelays::SFXDrawSword() { PlayRandomCue(CueEngine(), 27, 28); }

void SoundCueRelays::SFXHitBody() {
  PlayRandomCue(CueEngine(), 22, 26);
  Extras(profile_.hit);
}

void SoundCueRelays::Extras(const CueExtras& extras) {
  const bool crowd = extras.crowd == CueExtras::Crowd::kAlways ||
                     (extras.crowd == CueExtras::Crowd::kCrowdArenaOnly && InCrowdArena());
  if (crowd) PlayRandomCuePlain(CueEngine(), 32, 36);
  if (extras.vibrate) {
    if (AudioManager::instance.get(CueEngine())) CueEngine().device().Vibrate();
  }
  if (extras.shake) ShakeCamera();
}

}  // namespace core
