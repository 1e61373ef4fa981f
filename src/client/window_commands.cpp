/*
 * Adds three commands to a script driver that act on the game window, so a script can take
 * pictures and feed in taps and keys. Each handler checks its arguments first, reports a problem
 * through the driver and returns false before touching the window.
 */
#include "client/window_commands.h"

#include <filesystem>

#include "platform/engine/type_info.h"

namespace client {

// The handlers hold both arguments by reference, so the driver and window must outlive every use
// of the commands.
void InstallWindowCommands(driver::ScriptDriver& d, GameWindow& window) {
  d.AddCommand("shot", [&d, &window](const driver::ScriptDriver::Args& a, const std::string& rest) {
    if (a.size() < 2) {
      d.Error("usage: shot FILE");
      return false;
    }
    const std::filesystem::path path = rest;
    std::error_code ec;
    // With ec a failure here does not throw; it goes unreported and Shot is still tried.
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
    // a[0] is the command's own name, so two coordinates make three arguments.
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
