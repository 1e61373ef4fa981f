#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "client/key_bindings.h"
#include "client/menu_focus.h"

namespace client {

// The game controllers plugged in, opened as SDL reports them and closed when
// they go, so a pad plugged in or out during play needs no restart.
class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's game controller support; false when it cannot (no pads then).
  static bool Start();
  // A device added or removed: true when the event was one.
  bool Handle(const SDL_Event& e);
  int Count() const { return static_cast<int>(open_.size()); }

  // What a pressed button does. D-pad up, right and down attack high, mid and
  // low in a match and walk a menu; left only walks. A goes forward, B and
  // Back go back, Start pauses, Y / X / the left shoulder taunt high / mid / low.
  struct Press {
    KeyAction action = KeyAction::kNone;
    std::optional<Direction> walk;
  };
  static Press ForButton(Uint8 button);

 private:
  std::map<SDL_JoystickID, SDL_GameController*> open_;
};

}  // namespace client
