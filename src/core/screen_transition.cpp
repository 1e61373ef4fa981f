/*
 * Leaves a screen by playing the swoosh, showing the swipe overlay and scheduling the leaving
 * component's load operation by name. Without an overlay the sound and the scheduled load still
 * happen.
 */
#include "core/screen_transition.h"

#include "core/sound_cue_relays.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace core {

void PlayScreenTransition(platform::Component& leaving, platform::GameObject* screenSwipe, std::string_view loadOp,
                          float loadTime) {
  StartScreenSwipe(leaving.engine(), screenSwipe);
  leaving.Invoke(loadOp, loadTime);
}

void StartScreenSwipe(platform::Engine& engine, platform::GameObject* screenSwipe) {
  PlayRandomCue(engine, Cue::kSwoosh);
  if (screenSwipe) {
    // Turned before it is shown, so that it never appears at its previous angle.
    screenSwipe->rotationZ = static_cast<float>(engine.random().Range(0, 360));
    screenSwipe->SetActive(true);
  }
}

void SetActiveAll(std::initializer_list<platform::GameObject*> objects, bool active) {
  for (platform::GameObject* o : objects) {
    if (o) o->SetActive(active);
  }
}

}  // namespace core
