#include "duel/lie_tell.h"

#include "platform/engine/game_object.h"

namespace duel {

void lie_tell::DeactivateSceneObject() { gameObject().SetActive(false); }

void lie_tell::Bind(platform::Binder<lie_tell>& b) {
  // Of the relay family the tell carries only the sword draw.
  b.Op("SFXDrawSword", &lie_tell::SFXDrawSword).Op("DeactivateSceneObject", &lie_tell::DeactivateSceneObject);
}

}  // namespace duel
