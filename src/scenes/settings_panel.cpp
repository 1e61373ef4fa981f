/*
 * Lays out the settings controls on a panel and hooks them to a SettingsMenu. SettingsRows makes
 * the shared rows and stores their objects in the menu's fields; PauseSettings makes a menu and a
 * hidden pop-up of its own, has SettingsRows fill it, then adds the remaining buttons. The menu
 * must exist first, since each button is given its target when made.
 */
#include "scenes/settings_panel.h"

#include <string>

#include "menus/settings_menu.h"
#include "platform/input/player_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

// A volume row: its name, the level between its down and up buttons.
platform::GameObject& LevelRow(platform::Engine& e, platform::GameObject& panel, menus::SettingsMenu& menu,
                               const std::string& name, const std::string& caption, const char* down, const char* up,
                               float y) {
  Label(e, name + "Label", &panel, caption, -210, y, 34);
  ButtonFor(e, name + "DownButton", &panel, menu, down, "-", -40, y, 90, 56);
  auto& value = Label(e, name + "Value", &panel, "100%", 80, y, 34).gameObject();
  ButtonFor(e, name + "UpButton", &panel, menu, up, "+", 200, y, 90, 56);
  return value;
}

}  // namespace

void SettingsRows(platform::Engine& e, platform::GameObject& panel, menus::SettingsMenu& menu) {
  menu.musicValue = &LevelRow(e, panel, menu, "music", "MUSIC", "MusicDown", "MusicUp", -192);
  menu.effectsValue = &LevelRow(e, panel, menu, "effects", "EFFECTS", "EffectsDown", "EffectsUp", -124);
  menu.muteButton =
      &ButtonFor(e, "muteButton", &panel, menu, "ToggleMute", "SOUND: ON", -180, -52, 360, 60).gameObject();
  menu.fullscreenButton =
      &ButtonFor(e, "fullscreenButton", &panel, menu, "ToggleFullscreen", "FULLSCREEN: OFF", 200, -52, 360, 60)
           .gameObject();
  menu.keysNote = &Label(e, "keysNote", &panel, "", 0, 6, 24).gameObject();

  // One row per key the window lets the player change, four to a column.
  auto* controls = e.Get<platform::PlayerControls>();
  // Without player controls the key rows are left out and keyButtons gets no entries; the rows
  // above stay in place.
  if (!controls) return;
  for (int i = 0; i < controls->ActionCount(); ++i) {
    // Index 5 gets x = 490 and y = 60 + 52 * 1 = 112, the second place of the right column. There
    // is room for eight: index 8 would get the place of index 4.
    const float x = i < 4 ? 0 : 490, y = 60 + 52 * static_cast<float>(i % 4);
    const std::string n = std::to_string(i);
    Label(e, "keyAction" + n, &panel, controls->ActionLabel(i), -350 + x, y, 24);
    auto& row = Place(e, "keyRow" + n, &panel);
    // Each button targets a row component of its own, which carries the action index that Rebind
    // is meant for.
    auto& binding = row.AddComponent<menus::KeyBindingRow>();
    binding.action = i;
    auto& button =
        ButtonFor(e, "keyButton" + n, &panel, binding, "Rebind", controls->KeyLabel(i), -150 + x, y, 150, 46);
    // "PRESS A KEY" while it waits: drawn smaller rather than over the button's edge.
    button.gameObject().GetComponent<platform::TextLabel>()->fitWidth = 136;
    // Appended in index order, so in a list that starts empty keyButtons[i] belongs to action i.
    menu.keyButtons.push_back(&button.gameObject());
  }
}

void PauseSettings(platform::Engine& e, platform::GameObject* parent, platform::GameObject& pauseScreen, float x,
                   float y, int layer) {
  // The menu sits on an object beside the pop-up, not inside it, so hiding the pop-up leaves the
  // menu's object alone.
  auto& root = Place(e, "pauseSettings", parent);
  auto& menu = root.AddComponent<menus::SettingsMenu>();
  // Below the top banner's band, which an online visit may leave showing.
  auto& popup = Hidden(Panel(e, "settingsPopup", parent, "popup", kScreenWidth / 2, 404, 1100, 620, {}, layer));
  menu.popup = &popup;
  menu.returnTo = &pauseScreen;
  Label(e, "settingsTitle", &popup, "SETTINGS", 0, -270, 48);
  // The rows take y from -192 to 216, between the title at -270 and the buttons at 280.
  SettingsRows(e, popup, menu);
  menu.backButton = &ButtonFor(e, "backButton", &popup, menu, "Back", "BACK", -140, 280, 240, 56).gameObject();
  menu.resetKeysButton =
      &ButtonFor(e, "resetKeysButton", &popup, menu, "ResetKeys", "RESET KEYS", 140, 280, 240, 56).gameObject();
  ButtonFor(e, "settingsButton", &pauseScreen, menu, "Open", "SETTINGS", x, y);
}

}  // namespace scenes
