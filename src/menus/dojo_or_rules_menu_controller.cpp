/*
 * Both buttons hide the shared button group and start a swipe naming the operation that loads the
 * chosen scene.
 */
#include "menus/dojo_or_rules_menu_controller.h"

#include "core/audio_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace menus {

void DojoOrRulesMenuController::DojoButton() {
  core::SetActiveAll({menuButtons.get()}, false);
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadDojoScene", loadTime);
}

void DojoOrRulesMenuController::RulesButton() {
  core::SetActiveAll({menuButtons.get()}, false);
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadRulesScene", loadTime);
}

void DojoOrRulesMenuController::LoadDojoScene() { engine().LoadScene(dojoScene); }

void DojoOrRulesMenuController::LoadRulesScene() {
  // Stopped at the load and not in RulesButton, so the music lasts through the swipe; the dojo
  // path leaves it playing.
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopMainMenuMusic();
  engine().LoadScene(rulesScene);
}

}  // namespace menus
