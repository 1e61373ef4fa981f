/*
 * Shows the rules as a run of paired text and character panels and then returns to the main menu.
 * The page operations all go through NextToPage, which hides one pair and shows the next without
 * storing a current page. Leaving starts a swipe that is given "LoadMainMenu" by name, and stops
 * the dojo ambience that Start began.
 */
#include "menus/rules_menu_controller.h"

#include "core/audio_manager.h"
#include "core/screen_transition.h"
#include "core/sound_cue_relays.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace menus {

void Rules_MenuController::Start() {
  // The dojo's ambience, played as it is.
  core::PlayRandomCuePlain(engine(), core::Cue::kDojo);
}

Rules_MenuController::Object& Rules_MenuController::TextPage(int n) {
  // Page numbers start at 1 and the array at 0, so page 7 is pages[6]. There is no range check: n
  // must be 1 to 7.
  Object* pages[kPages] = {&textPage01, &textPage02, &textPage03, &textPage04, &textPage05, &textPage06, &textPage07};
  return *pages[n - 1];
}

Rules_MenuController::Object& Rules_MenuController::CharPage(int n) {
  Object* pages[kPages] = {&charPage01, &charPage02, &charPage03, &charPage04, &charPage05, &charPage06, &charPage07};
  return *pages[n - 1];
}

void Rules_MenuController::NextToPage(int n) {
  // For n = 3 this hides pair 2 and shows pair 3. Other pairs are not touched, so the pages have
  // to be walked in order.
  core::SetActiveAll({TextPage(n - 1).get(), CharPage(n - 1).get()}, false);
  core::SetActiveAll({TextPage(n).get(), CharPage(n).get()}, true);
}

void Rules_MenuController::TransitionToMainMenu() {
  // Only the last page goes; an earlier one stays under the swipe.
  core::SetActiveAll({textPage07.get(), charPage07.get(), backgroundImage.get()}, false);
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadMainMenu", loadTime);
  if (auto* audio = core::AudioManager::instance.get(engine())) {
    // Start picked the ambience at random and kept no record of it, so all three sources are
    // stopped.
    for (auto* source : {&audio->dojoAmbience01, &audio->dojoAmbience02, &audio->dojoAmbience03}) {
      if (auto* s = source->get()) s->Stop();
    }
  }
}

void Rules_MenuController::LoadMainMenu() { engine().LoadScene(mainMenuScene); }

void Rules_MenuController::Bind(platform::Binder<Rules_MenuController>& b) {
  b.Op("NextToPageTwo", &Rules_MenuController::NextToPageTwo)
      .Op("NextToPageThree", &Rules_MenuController::NextToPageThree)
      .Op("NextToPageFour", &Rules_MenuController::NextToPageFour)
      .Op("NextToPageFive", &Rules_MenuController::NextToPageFive)
      .Op("NextToPageSix", &Rules_MenuController::NextToPageSix)
      .Op("NextToPageSeven", &Rules_MenuController::NextToPageSeven)
      .Op("TransitionToMainMenu", &Rules_MenuController::TransitionToMainMenu)
      .Op("ExitToMenu", &Rules_MenuController::ExitToMenu)
      .Op("LoadMainMenu", &Rules_MenuController::LoadMainMenu)
      .Field("loadTime", &Rules_MenuController::loadTime)
      .Field("mainMenuScene", &Rules_MenuController::mainMenuScene);
}

}  // namespace menus
