#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "scenes/screen_flow.h"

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

// The objects an action presses on `scene`, first active one wins: the ad's
// and the screen's pop-ups' buttons before the pause panel's, before the
// screen's own, as the screen flow table names them. With no scene, or one
// the table does not have, every name the action presses on any screen.
const std::vector<std::string_view>& ButtonNamesFor(KeyAction action, std::string_view scene = {});

// Where Esc leads on a screen whose design has no back control, once nothing
// of ButtonNamesFor(kBack) took it; nullptr on every other screen.
const scenes::flow::BackGesture* BackGestureOn(std::string_view scene);

// One line per shortcut, for --help and the README.
const char* ShortcutHelp();

}  // namespace client
