/*
 * Opens outside pages directly, while Back clears the run, hides the buttons and swipes to the
 * More menu through LoadMoreMenuScene.
 */
#include "menus/contact_menu.h"

#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "menus/web_pages.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace menus {

void ContactMenu::Back() {
  // Skipped when no game manager exists, so the page can still be left.
  if (auto* gm = core::GameManager::_instance.get(engine())) gm->ClearRun();
  core::SetActiveAll({mailButton.get(), twitterButton.get(), instaButton.get(), backButton.get()}, false);
  // The string must match the operation name in Bind.
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadMoreMenuScene", loadTime);
}

void ContactMenu::LoadMoreMenuScene() { engine().LoadScene(moreMenuScene); }

void ContactMenu::Email() { OpenWebPage(engine(), MailingListUrl()); }
void ContactMenu::Instagram() { OpenWebPage(engine(), PhotoProfileUrl()); }
void ContactMenu::Twitter() { OpenWebPage(engine(), ShortMessageProfileUrl()); }

}  // namespace menus
