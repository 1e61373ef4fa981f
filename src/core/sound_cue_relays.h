#pragma once

#include "core/sound_cues.h"
#include "platform/engine/type_info.h"

namespace platform {
class Engine;
}

namespace core {

enum class Floor { kHard, kSoft };

// What a clash or a hit adds to its cue, per carrier.
struct CueExtras {
  enum class Crowd { kNone, kCrowdArenaOnly, kAlways };
  Crowd crowd = Crowd::kNone;  // a crowd reaction, played plainly
  bool vibrate = false;        // one short device vibration
  bool shake = false;          // the camera shake of the carrier
};

struct RelayProfile {
  Floor floor = Floor::kHard;  // a carrier whose floor depends on the arena overrides CueFloor()
  CueExtras clash;
  CueExtras hit;
};

// The seven sound-cue relays that the characters' clips call. One
// implementation for every carrier; a carrier differs only by its profile and
// by the few hooks it overrides.
class SoundCueRelays {
 public:
  void SFXBodyFall();
  void SFXFootStepRunning();
  void SFXFootStepWalking();
  void SFXSwordClash();
  void SFXSwordSwoosh();
  void SFXDrawSword();
  void SFXHitBody();

  template <class T>
  static void BindRelays(platform::Binder<T>& b) {
    b.Op("SFXBodyFall", &T::SFXBodyFall)
        .Op("SFXFootStepRunning", &T::SFXFootStepRunning)
        .Op("SFXFootStepWalking", &T::SFXFootStepWalking)
        .Op("SFXSwordClash", &T::SFXSwordClash)
        .Op("SFXSwordSwoosh", &T::SFXSwordSwoosh)
        .Op("SFXDrawSword", &T::SFXDrawSword)
        .Op("SFXHitBody", &T::SFXHitBody);
  }

 protected:
  explicit SoundCueRelays(RelayProfile profile = {}) : profile_(profile) {}
  SoundCueRelays(const SoundCueRelays&) = default;
  SoundCueRelays& operator=(const SoundCueRelays&) = default;
  virtual ~SoundCueRelays() = default;

  virtual Floor CueFloor() const { return profile_.floor; }
  virtual bool InCrowdArena() const { return false; }
  virtual void ShakeCamera() {}

 private:
  // Every carrier is a component: its engine is where its cues play.
  platform::Engine& CueEngine() const;
  void Extras(const CueExtras& extras);
  RelayProfile profile_;
};

// Plays a random index of the cue's range with a random pitch, as every relay does.
void PlayRandomCue(const platform::Engine& engine, Cue cue);
// Plays a random index of the cue's range as it is (crowd reactions, ambiences).
void PlayRandomCuePlain(const platform::Engine& engine, Cue cue);

}  // namespace core
