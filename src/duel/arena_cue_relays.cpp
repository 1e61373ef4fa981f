#include "duel/arena_cue_relays.h"

#include "duel/arena_choice.h"
#include "duel/camera_shake.h"

namespace duel {

core::Floor ArenaCueRelays::CueFloor() const {
  // Before the arena is chosen (its first frame) every flag is false: soft floor.
  const ArenaChoice* a = ChosenArena();
  return a && (a->arenaSelected || a->docksSelected) ? core::Floor::kHard : core::Floor::kSoft;
}

bool ArenaCueRelays::InCrowdArena() const {
  const ArenaChoice* a = ChosenArena();
  return a && a->arenaSelected;
}

void ArenaCueRelays::ShakeCamera() {
  if (CameraShake* shaker = cameraShake.get()) CueOwner().StartCoroutine(shaker->Shake(0.15f, 0.2f));
}

}  // namespace duel
