/*
 * Ends a match by hiding its cast and then playing the screen transition, which is handed the
 * operation name "LoadScene" and the delay; that name must stay registered in Bind.
 */
#include "duel/transition.h"

#include "core/screen_transition.h"
#include "platform/engine/engine.h"

namespace duel {

void Transition::DeactivateObjectes() {
  HideMatch();
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadScene", loadTime);
}

void Transition::LoadScene() { engine().LoadScene(matchResults); }

void Transition::Bind(platform::Binder<Transition>& b) {
  b.Op("DeactivateObjectes", &Transition::DeactivateObjectes).Op("LoadScene", &Transition::LoadScene);
  b.Field("loadTime", &Transition::loadTime).Field("matchResults", &Transition::matchResults);
}

}  // namespace duel
