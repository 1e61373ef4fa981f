// The quest is not open yet. Its entry screen says so and leads back to the
// main menu, so a player who taps Quest is never left on a loading screen. It
// is replaced by the real screen when it lands.
#include <string>

#include "menus/credits_menu.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

void BuildClosed(platform::Engine& e, const std::string& title, const std::string& text) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.menu");
  // The credits page's leaver: hide, swipe, load; here its target is the main menu.
  auto& root = Place(e, "ClosedScreen", nullptr);
  auto& leave = root.AddComponent<menus::CreditsMenu>();
  leave.moreMenuScene = "MainMenu";
  auto& display = Panel(e, "closedDisplay", nullptr, "panel", 640, 320, 900, 380);
  leave.creditsDisplay = &display;
  Label(e, "closedTitle", &display, title, 0, -130, 56);
  TextBlock(e, "closedText", &display, text, 0, 10, 780, 30);
  leave.backButton = &ButtonFor(e, "backButton", nullptr, leave, "Back", "MAIN MENU", 640, 620, 300).gameObject();
  leave.screenSwipe = &SwipeOverlay(e);
}

const bool kQuest = platform::SceneCatalog::Register("Quest", [](platform::Engine& e) {
  BuildClosed(e, "QUEST",
              "The quest's maps are still being drawn.\nUntil they open, sharpen your blade in the dojo "
              "and the local duels.");
});

}  // namespace
}  // namespace scenes
