// "Settings" (after the game's own scenes, reached from the More menu): the
// music and effects volume, mute, fullscreen and the keys.
#include <string>

#include "menus/settings_menu.h"
#include "platform/engine/scene_catalog.h"
#include "platform/input/player_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

constexpr float kPanelX = 640, kPanelY = 392;

// A volume row: its name, the level between its down and up buttons.
platform::GameObject& LevelRow(platform::Engine& e, platform::GameObject& panel, menus::SettingsMenu& menu,
                               const std::string& name, const std::string& caption, const char* down, const char* up,
                               float y) {
  y -= kPanelY;
  Label(e, name + "Label", &panel, caption, 430 - kPanelX, y, 34);
  ButtonFor(e, name + "DownButton", &panel, menu, down, "-", 600 - kPanelX, y, 90, 56);
  auto& value = Label(e, name + "Value", &panel, "100%", 720 - kPanelX, y, 34).gameObject();
  ButtonFor(e, name + "UpButton", &panel, menu, up, "+", 840 - kPanelX, y, 90, 56);
  return value;
}

void BuildSettings(platform::Engine& e) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.menu");
  auto& root = Place(e, "SettingsMenu", nullptr);
  auto& menu = root.AddComponent<menus::SettingsMenu>();
  menu.moreMenuScene = "MoreMenu";

  // Below the top banner's band, which an online visit may leave showing.
  Label(e, "title", nullptr, "SETTINGS", 640, 118, 56);
  auto& panel = Panel(e, "settingsDisplay", nullptr, "panel", kPanelX, kPanelY, 1040, 500);
  menu.musicValue = &LevelRow(e, panel, menu, "music", "MUSIC", "MusicDown", "MusicUp", 200);
  menu.effectsValue = &LevelRow(e, panel, menu, "effects", "EFFECTS", "EffectsDown", "EffectsUp", 268);
  menu.muteButton =
      &ButtonFor(e, "muteButton", &panel, menu, "ToggleMute", "SOUND: ON", 460 - kPanelX, 340 - kPanelY, 360, 60)
           .gameObject();
  menu.fullscreenButton = &ButtonFor(e, "fullscreenButton", &panel, menu, "ToggleFullscreen", "FULLSCREEN: OFF",
                                     840 - kPanelX, 340 - kPanelY, 360, 60)
                               .gameObject();
  menu.keysNote = &Label(e, "keysNote", &panel, "", 0, 398 - kPanelY, 24).gameObject();

  // One row per key the window lets the player change, four to a column.
  if (auto* controls = e.Get<platform::PlayerControls>()) {
    for (int i = 0; i < controls->ActionCount(); ++i) {
      const float x = i < 4 ? 0 : 490, y = 452 + 52 * static_cast<float>(i % 4) - kPanelY;
      const std::string n = std::to_string(i);
      Label(e, "keyAction" + n, &panel, controls->ActionLabel(i), 290 - kPanelX + x, y, 24);
      auto& row = Place(e, "keyRow" + n, &panel);
      auto& binding = row.AddComponent<menus::KeyBindingRow>();
      binding.action = i;
      auto& button = ButtonFor(e, "keyButton" + n, &panel, binding, "Rebind", controls->KeyLabel(i),
                               490 - kPanelX + x, y, 150, 46);
      // "PRESS A KEY" while it waits: drawn smaller rather than over the button's edge.
      button.gameObject().GetComponent<platform::TextLabel>()->fitWidth = 136;
      menu.keyButtons.push_back(&button.gameObject());
    }
  }

  menu.backButton = &ButtonFor(e, "backButton", nullptr, menu, "Back", "BACK", 500, 684, 240, 56).gameObject();
  menu.resetKeysButton =
      &ButtonFor(e, "resetKeysButton", nullptr, menu, "ResetKeys", "RESET KEYS", 780, 684, 240, 56).gameObject();
  menu.screenSwipe = &SwipeOverlay(e);
}

const bool kRegistered = platform::SceneCatalog::Register("Settings", &BuildSettings);

}  // namespace
}  // namespace scenes
