/*
 * Back clears the run if a game manager exists, hides the page, then starts the swipe that names
 * LoadMoreMenuScene as the operation to load the next scene.
 */
#include "menus/credits_menu.h"

#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace menus {

void CreditsMenu::Back() {
  if (auto* gm = core::GameManager::_instance.get(engine())) gm->ClearRun();
  core::SetActiveAll({creditsDisplay.get(), backButton.get()}, false);
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadMoreMenuScene", loadTime);
}

void CreditsMenu::LoadMoreMenuScene() { engine().LoadScene(moreMenuScene); }

}  // namespace menus
