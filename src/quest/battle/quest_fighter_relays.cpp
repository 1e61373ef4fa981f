/*
 * Carries out the camera shake and the flag and animator handling that both quest fighters share.
 */
#include "quest/battle/quest_fighter_relays.h"

#include "duel/camera_shake.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"

namespace quest {

using duel::Height;

void QuestFighterRelays::ShakeCamera() {
  // Without a shaker in the engine the shake is skipped.
  if (duel::CameraShake* shaker = duel::CameraShake::instance.get(CueOwner().engine())) {
    CueOwner().StartCoroutine(shaker->Shake(0.15f, 0.2f));
  }
}

void SetOnly(bool& high, bool& mid, bool& low, Height h) {
  high = h == Height::kHigh;
  mid = h == Height::kMid;
  low = h == Height::kLow;
}

void RestartAnimator(platform::Animator* a) {
  static constexpr const char* kTriggers[] = {"drawhigh", "drawmid",    "drawlow",   "hithigh",  "hitmid",
                                              "hitlow",   "attackhigh", "attackmid", "attacklow"};
  if (!a) return;
  a->Rewind();
  // A trigger left set could otherwise start an old strike or hit after the rewind.
  for (const char* t : kTriggers) a->ResetTrigger(t);
}

// With all three flags false the answer is false for any height.
bool FlagAt(bool high, bool mid, bool low, Height h) {
  return h == Height::kHigh ? high : h == Height::kMid ? mid : low;
}

}  // namespace quest
