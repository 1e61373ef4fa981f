#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

namespace client {

// Desktop shortcuts. Each presses the same button a tap would; the game
// never sees a key.
enum class KeyAction {
  kNone,
  kTauntHigh,
  kTauntMid,
  kTauntLow,
  kAttackHigh,
  kAttackMid,
  kAttackLow,
  kPause,       // the pause button, or the way back out of a pause menu
  kMain,        // the focused screen's main button
  kFullscreen,  // handled by the window
};

// Q/A/Z taunt high/mid/low; E/D/C or the arrow keys (up, right, down) attack
// high/mid/low; Escape or P pauses; Enter or Space presses the main button;
// F11 or Alt+Enter toggles fullscreen.
KeyAction ActionForKey(SDL_Keycode key, Uint16 modifiers);

// The objects an action presses, first active one wins.
const std::vector<std::string_view>& ButtonNamesFor(KeyAction action);

// One line per shortcut, for --help and the README.
const char* ShortcutHelp();

}  // namespace client
