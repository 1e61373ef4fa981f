/*
 * Keeps a map of open SDL controllers in step with the add and remove events given to Handle, and
 * separately translates a controller button into a game action and, for the d-pad, a menu
 * direction. The map owns its handles: an entry stands for one open reference, given back when the
 * pad goes or in the destructor.
 */
#include "client/gamepads.h"

namespace client {

Gamepads::~Gamepads() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

bool Gamepads::Start() {
  // Checking SDL_WasInit first keeps a repeated call from raising SDL's reference count for the
  // subsystem.
  return SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

bool Gamepads::Handle(const SDL_Event& e) {
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is a device index here; the pad is known by its instance id after.
    if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      // Opening a pad that is already open returns the same handle with its reference count
      // raised, so this close drops just the extra reference and the stored one stays valid.
      if (!open_.emplace(id, pad).second) SDL_GameControllerClose(pad);
    }
    return true;
  }
  if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    // On removal `which` is the instance id, the map's own key; a pad that failed to open has no
    // entry.
    if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
      SDL_GameControllerClose(it->second);
      open_.erase(it);
    }
    return true;
  }
  return false;
}

Gamepads::Press Gamepads::ForButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return {KeyAction::kAttackHigh, Direction::kUp};
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return {KeyAction::kAttackMid, Direction::kRight};
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return {KeyAction::kAttackLow, Direction::kDown};
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return {KeyAction::kNone, Direction::kLeft};
    case SDL_CONTROLLER_BUTTON_A:
      return {KeyAction::kMain, std::nullopt};
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return {KeyAction::kBack, std::nullopt};
    case SDL_CONTROLLER_BUTTON_START:
      return {KeyAction::kPause, std::nullopt};
    case SDL_CONTROLLER_BUTTON_Y:
      return {KeyAction::kTauntHigh, std::nullopt};
    case SDL_CONTROLLER_BUTTON_X:
      return {KeyAction::kTauntMid, std::nullopt};
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return {KeyAction::kTauntLow, std::nullopt};
    default:
      return {};
  }
}

}  // namespace client
