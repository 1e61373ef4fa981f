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
  kMain,        // the screen's forward button
  kBack,        // the screen's back or exit control (a phone's back gesture)
  kFullscreen,  // handled by the window
};

// Q/A/Z taunt high/mid/low; E/D/C or the arrow keys (up, right, down) attack
// high/mid/low; P pauses; Escape goes back (in a match: pauses, or resumes);
// Enter or Space presses the forward button; F11 or Alt+Enter toggles
// fullscreen.
KeyAction ActionForKey(SDL_Keycode key, Uint16 modifiers);

// The objects an action presses, first active one wins. A pop-up's buttons
// come before the screen's behind it.
const std::vector<std::string_view>& ButtonNamesFor(KeyAction action);

// The screens whose design has no back control: going back from them returns
// to the main menu with the screen swipe, as their other exits leave. (The
// More menu's EXIT quits the game, so it is not its back.)
bool BacksToMainMenu(std::string_view scene);
// What goes back on such a screen before the screen itself: the ad's close
// button, a prompt's "No".
const std::vector<std::string_view>& PromptBackNames();

// One line per shortcut, for --help and the README.
const char* ShortcutHelp();

}  // namespace client
