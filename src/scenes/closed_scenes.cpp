// The online duels are not open yet. Their entry screens say so and
// lead back to the main menu, so a player who taps Online is never
// left on a loading screen. Each is replaced by the real screen when it lands.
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

const bool kOnline = platform::SceneCatalog::Register("OnlinePlayerSelect", [](platform::Engine& e) {
  BuildClosed(e, "ONLINE DUELS",
              "Duels against other players open in a later update.\nUntil then, the computer "
              "opponents wait for you at every rank.");
});

const bool kLobby = platform::SceneCatalog::Register("ConnectMenu", [](platform::Engine& e) {
  BuildClosed(e, "ONLINE LOBBY", "The online lobby opens in a later update.");
});

}  // namespace
}  // namespace scenes
