// "Settings" (after the game's own scenes, reached from the More menu): the
// music and effects volume, mute, fullscreen and the keys.
#include "menus/settings_menu.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"
#include "scenes/settings_panel.h"

namespace scenes {
namespace {

void BuildSettings(platform::Engine& e) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.menu");
  auto& root = Place(e, "SettingsMenu", nullptr);
  auto& menu = root.AddComponent<menus::SettingsMenu>();
  menu.moreMenuScene = flow::To(flow::kSettings, "backButton");

  // Below the top banner's band, which an online visit may leave showing.
  Label(e, "title", nullptr, "SETTINGS", 640, 118, 56);
  SettingsRows(e, Panel(e, "settingsDisplay", nullptr, "panel", 640, 392, 1040, 500), menu);
  menu.backButton = &ButtonFor(e, "backButton", nullptr, menu, "Back", "BACK", 500, 684, 240, 56).gameObject();
  menu.resetKeysButton =
      &ButtonFor(e, "resetKeysButton", nullptr, menu, "ResetKeys", "RESET KEYS", 780, 684, 240, 56).gameObject();
  menu.screenSwipe = &SwipeOverlay(e);
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kSettings), &BuildSettings);

}  // namespace
}  // namespace scenes
