/*
 * Adds four commands to a script driver, so that a script can work the window: plug in and press a
 * pad, save a picture, tap a point, press a key. Each handler checks its arguments, where a[0] is
 * the command's own name; a bad call is reported through the driver's Error and returns false. The
 * handlers keep references to the driver and the window, so both must outlive the commands.
 */
#include "client/window_commands.h"

#include <filesystem>
#include <memory>

#include "platform/engine/type_info.h"

namespace client {

namespace {

// A pad made by SDL itself, as a test plugs one in: SDL reports it as it
// would a real one, and the window opens it from that report.
struct VirtualPad {
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  ~VirtualPad() { Detach(); }
  bool Attach() {
    if (index >= 0) return true;
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) return false;
    joystick = SDL_JoystickOpen(index);
    return joystick != nullptr;
  }
  void Detach() {
    // With no device attached there is nothing to undo, so a second detach, or the destructor
    // after one, does nothing. Otherwise the handle is closed before its device is removed.
    if (index < 0) return;
    if (joystick) SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    index = -1;
    joystick = nullptr;
  }
  // Down, then up on the next update: one press.
  void Press(SDL_GameControllerButton button) {
    // SDL notices a virtual button's state only when it updates, so each state needs its own
    // update; with a single one at the end, the release would overwrite the press unseen.
    SDL_JoystickSetVirtualButton(joystick, button, 1);
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(joystick, button, 0);
    SDL_JoystickUpdate();
  }
};

}  // namespace

void InstallWindowCommands(driver::ScriptDriver& d, GameWindow& window) {
  // Copies of the handler share this one pad, which is detached when the last of them goes.
  auto pad = std::make_shared<VirtualPad>();
  d.AddCommand("pad", [&d, &window, pad](const driver::ScriptDriver::Args& a, const std::string&) {
    if (a.size() == 2 && a[1] == "attach") {
      if (!pad->Attach()) {
        d.Error(std::string("no virtual pad: ") + SDL_GetError());
        return false;
      }
      return true;
    }
    if (a.size() == 2 && a[1] == "detach") {
      pad->Detach();
      return true;
    }
    if (a.size() == 2 && a[1] == "count") {
      d.Print("pads " + std::to_string(window.PadCount()));
      return true;
    }
    // Without an attached pad, a press falls through to the usage error below.
    if (a.size() == 3 && a[1] == "press" && pad->index >= 0) {
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(a[2].c_str());
      if (button == SDL_CONTROLLER_BUTTON_INVALID) {
        d.Error("unknown pad button " + a[2]);
        return false;
      }
      pad->Press(button);
      return true;
    }
    d.Error(
        "usage: pad attach | pad detach | pad count | pad press BUTTON (a, b, x, y, start, back, dpup, dpdown, ...)");
    return false;
  });
  d.AddCommand("shot", [&d, &window](const driver::ScriptDriver::Args& a, const std::string& rest) {
    if (a.size() < 2) {
      d.Error("usage: shot FILE");
      return false;
    }
    const std::filesystem::path path = rest;
    std::error_code ec;
    // A bare file name has no directory to make. A failure here is not reported; the command's
    // result rests on Shot alone.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (!window.Shot(d.host().engine(), path.string(), &error)) {
      d.Error(error);
      return false;
    }
    d.Print("shot " + path.string());
    return true;
  });
  d.AddCommand("click", [&d, &window](const driver::ScriptDriver::Args& a, const std::string&) {
    float x = 0, y = 0;
    if (a.size() != 3 || !platform::ParseFieldValue(a[1], x) || !platform::ParseFieldValue(a[2], y)) {
      d.Error("usage: click X Y");
      return false;
    }
    window.Tap(d.host().engine(), x, y);
    return true;
  });
  d.AddCommand("press", [&d, &window](const driver::ScriptDriver::Args& a, const std::string&) {
    if (a.size() != 2) {
      d.Error("usage: press KEY");
      return false;
    }
    const SDL_Keycode key = SDL_GetKeyFromName(a[1].c_str());
    if (key == SDLK_UNKNOWN) {
      d.Error("unknown key " + a[1]);
      return false;
    }
    window.Key(d.host().engine(), key, KMOD_NONE);
    return true;
  });
}

}  // namespace client
