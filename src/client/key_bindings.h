#pragma once

#include <SDL.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class StoredSettings;
}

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

// The player's keys: one changeable key per action of the table below, kept
// in the stored settings, beside keys that never change: Escape goes back (in
// a match: pauses, or resumes), Enter presses the forward button, F11 or
// Alt+Enter toggles fullscreen, and the arrow keys (up, right, down) attack
// high/mid/low unless the player gave one of them to an action.
class KeyBindings {
 public:
  using LogFn = std::function<void(const std::string&)>;
  struct Row {
    KeyAction action;
    const char* storedKey;  // its key in the stored settings
    const char* label;      // as the settings screen shows it
    SDL_Keycode byDefault;
  };
  // Q/A/Z taunt high/mid/low; E/D/C attack high/mid/low; P pauses; Space is
  // the forward button.
  static constexpr std::array<Row, 8> kRows{{
      {KeyAction::kTauntHigh, "keyTauntHigh", "TAUNT HIGH", SDLK_q},
      {KeyAction::kTauntMid, "keyTauntMid", "TAUNT MID", SDLK_a},
      {KeyAction::kTauntLow, "keyTauntLow", "TAUNT LOW", SDLK_z},
      {KeyAction::kAttackHigh, "keyAttackHigh", "ATTACK HIGH", SDLK_e},
      {KeyAction::kAttackMid, "keyAttackMid", "ATTACK MID", SDLK_d},
      {KeyAction::kAttackLow, "keyAttackLow", "ATTACK LOW", SDLK_c},
      {KeyAction::kPause, "keyPause", "PAUSE", SDLK_p},
      {KeyAction::kMain, "keyForward", "FORWARD", SDLK_SPACE},
  }};
  static constexpr int kCount = static_cast<int>(kRows.size());

  KeyBindings();  // every action on its default key

  KeyAction ActionFor(SDL_Keycode key, Uint16 modifiers) const;
  SDL_Keycode KeyOf(int row) const { return keys_[static_cast<std::size_t>(row)]; }
  // The key's name as the screen shows it ("Q", "SPACE").
  static std::string NameOf(SDL_Keycode key);
  // Keys whose meaning is fixed: never given to an action.
  static bool Reserved(SDL_Keycode key);

  // Gives the row its key; an action that had it takes the row's old key, so
  // no key ever does two things. False (nothing changes) for a reserved or
  // unknown key.
  bool Bind(int row, SDL_Keycode key);
  void Reset();

  // A stored key that is no key, a fixed one, or one an earlier row already
  // holds, falls back to the row's default with a log line; a missing one is
  // the default.
  void Load(const platform::StoredSettings& store, const LogFn& log);
  void Store(platform::StoredSettings& store) const;

 private:
  std::array<SDL_Keycode, kCount> keys_;
};

// What a key does with the default bindings.
KeyAction ActionForKey(SDL_Keycode key, Uint16 modifiers);

// The objects an action presses on `scene`, first active one wins: the ad's
// and the screen's pop-ups' buttons before the pause panel's, before the
// screen's own, as the screen flow table names them. With no scene, or one
// the table does not have, every name the action presses on any screen.
const std::vector<std::string_view>& ButtonNamesFor(KeyAction action, std::string_view scene = {});

// Where Esc leads on a screen whose design has no back control, once nothing
// of ButtonNamesFor(kBack) took it; nullptr on every other screen.
const scenes::flow::BackGesture* BackGestureOn(std::string_view scene);

// One line per default shortcut, for --help and the README.
const char* ShortcutHelp();

}  // namespace client
