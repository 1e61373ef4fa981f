#pragma once

// The settings' rows, as the settings screen and the pause panels' pop-up
// show them.

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace menus {
class SettingsMenu;
}

namespace scenes {

// The volume rows, mute, fullscreen, the keys' note and one row per key the
// window lets the player change, laid out on `panel` (1040 wide, 500 high)
// and wired to `menu`.
void SettingsRows(platform::Engine& e, platform::GameObject& panel, menus::SettingsMenu& menu);

// A SETTINGS pop-up over a pause panel: opened by a button on `pauseScreen`
// at (x, y) of it, closed by its BACK, which shows the pause panel again.
void PauseSettings(platform::Engine& e, platform::GameObject* parent, platform::GameObject& pauseScreen, float x,
                   float y, int layer);

}  // namespace scenes
