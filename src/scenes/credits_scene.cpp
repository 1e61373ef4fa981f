// "Credits" (scene 12): who made the game, back to the More menu, and the way
// to the contact page.
#include "menus/credits_menu.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

void BuildCredits(platform::Engine& e) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.menu");
  auto& root = Place(e, "CreditsMenu", nullptr);
  auto& credits = root.AddComponent<menus::CreditsMenu>();
  credits.moreMenuScene = flow::To(flow::kCredits, "backButton");

  // Clear of the banner an ad may show at the top centre.
  auto& display = Panel(e, "creditsDisplay", nullptr, "panel", 640, 336, 900, 470);
  credits.creditsDisplay = &display;
  Label(e, "creditsTitle", &display, "CREDITS", 0, -190, 56);
  TextBlock(e, "creditsText", &display,
            "Design, code and art: the Sword Duel studio team.\n"
            "Sound: synthesised in the game, no recordings.\n"
            "Thanks to every player who tested the duels, and to the free software the game is built with.",
            0, 0, 800, 30);
  credits.backButton = &ButtonFor(e, "backButton", nullptr, credits, "Back", "BACK", 500, 640, 240).gameObject();

  // The contact page is reached from here: a second leaver whose target is it.
  auto& contactLink = Place(e, "contactLink", nullptr);
  auto& toContact = contactLink.AddComponent<menus::CreditsMenu>();
  toContact.moreMenuScene = flow::To(flow::kCredits, "contactButton");
  toContact.creditsDisplay = &display;
  toContact.backButton = credits.backButton;
  auto& contact = ButtonFor(e, "contactButton", nullptr, toContact, "Back", "CONTACT", 780, 640, 240);
  toContact.screenSwipe = credits.screenSwipe = &SwipeOverlay(e);
  (void)contact;
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kCredits), &BuildCredits);

}  // namespace
}  // namespace scenes
