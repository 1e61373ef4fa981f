#pragma once

// What the quest's two fighters share: their soft-floor relays, shaking the
// scene's one camera on the fighter, and their three-height flags.

#include "core/sound_cue_relays.h"
#include "duel/fighter_flags.h"
#include "platform/engine/component.h"

namespace platform {
class Animator;
}

namespace quest {

// The quest fighters' soft-floor relays; a clash or hit that shakes does so
// through the scene's one camera shaker, run on the fighter.
class QuestFighterRelays : public core::SoundCueRelays {
 protected:
  explicit QuestFighterRelays(core::RelayProfile profile) : core::SoundCueRelays(profile) {}
  virtual platform::Component& CueOwner() = 0;
  void ShakeCamera() override;
};

// Makes the flag of `h` the only one of the three set.
void SetOnly(bool& high, bool& mid, bool& low, duel::Height h);
bool FlagAt(bool high, bool mid, bool low, duel::Height h);
// A fighter shown for a new battle starts it from its stance: its animator at
// its first state with no exchange of the last battle pending. The caller then
// puts its own (fresh) flags on the animator, so that nothing the last battle
// left there, a fall above all, is read before the fighter's first frame.
void RestartAnimator(platform::Animator* anim);

}  // namespace quest
