// "Contact" (scene 13): the studio's outside pages and back to the More menu.
#include "menus/contact_menu.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

void BuildContact(platform::Engine& e) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.menu");
  auto& root = Place(e, "ContactMenu", nullptr);
  auto& contact = root.AddComponent<menus::ContactMenu>();
  // The target is looked up under the name of the button placed further down, so renaming
  // "backButton" in one place means renaming it in the other.
  contact.moreMenuScene = flow::To(flow::kContact, "backButton");

  Label(e, "title", nullptr, "CONTACT", 640, 126, 56);
  TextBlock(e, "contactText", nullptr, "News, new fighters and tournaments: follow the studio.", 640, 200, 1100, 30);
  // The quoted operation, not the caption, picks what a press calls on the menu: here "Email" runs
  // behind the words NEWSLETTER. A caption can be reworded freely, an operation cannot.
  contact.mailButton = &ButtonFor(e, "mailButton", nullptr, contact, "Email", "NEWSLETTER", 640, 300, 360).gameObject();
  contact.twitterButton =
      &ButtonFor(e, "twitterButton", nullptr, contact, "Twitter", "NEWS FEED", 640, 400, 360).gameObject();
  contact.instaButton =
      &ButtonFor(e, "instaButton", nullptr, contact, "Instagram", "PHOTOS", 640, 500, 360).gameObject();
  contact.backButton = &ButtonFor(e, "backButton", nullptr, contact, "Back", "BACK", 640, 630, 240).gameObject();
  contact.screenSwipe = &SwipeOverlay(e);
}

// Initialising this constant is what enters the builder in the catalog; its value is not read
// here.
const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kContact), &BuildContact);

}  // namespace
}  // namespace scenes
