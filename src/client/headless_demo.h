#pragma once

#include <iosfwd>

#include "driver/game_host.h"

namespace client {

// `duel --headless`: a demo match in the "Arena" scene with no window. The
// driver's player bot plays the player's side through the same controls a
// player taps, and every exchange is printed. Returns the exit status.
int RunHeadlessDemo(driver::GameHost& host, std::ostream& out, float maxSeconds = 240);

}  // namespace client
