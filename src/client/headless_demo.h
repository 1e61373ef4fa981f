#pragma once

#include <iosfwd>

#include "driver/game_host.h"

namespace client {

// `duel --headless`: a demo match with no window. A bot picks the player's
// taunt and attack each round through the same controls a player taps, and
// every exchange is printed. Plays the "Arena" scene when it is built, else
// the bare "DuelCore". Returns the exit status.
int RunHeadlessDemo(driver::GameHost& host, std::ostream& out, float maxSeconds = 240);

}  // namespace client
