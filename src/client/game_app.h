#pragma once

#include <string>

#include "client/client_options.h"

namespace client {

// The name of the scene the window opens on: "Splash" when it is built, else
// "MainMenu", else "DuelCore".
std::string FirstScene();

// Runs the program in the chosen mode; returns the exit status.
int RunClient(const ClientOptions& options);

}  // namespace client
