#pragma once

#include "client/game_window.h"
#include "driver/script_driver.h"

namespace client {

// The window's own script commands:
//   shot FILE   saves the window as drawn now as a PNG
//   click X Y   a tap at a point of the 1280x720 logical screen
//   press KEY   a key press by its SDL name ("q", "Escape", "Return", "Up")
void InstallWindowCommands(driver::ScriptDriver& driver, GameWindow& window);

}  // namespace client
