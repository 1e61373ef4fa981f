#pragma once

#include "platform/backend/backend_types.h"

namespace platform {
class BackendError;
class Engine;
}  // namespace platform

namespace menus {

// The login the menus send: the device's identifier, account creation
// allowed, the player profile asked for (to learn the display name).
platform::LoginWithCustomIdRequest ProfileLogin(platform::Engine& engine);
// True when the login reply carries a display name (an empty one counts).
bool HasDisplayName(const platform::LoginResult& result);
// The two log lines of every backend error.
void LogBackendError(platform::Engine& engine, const platform::BackendError& error);

}  // namespace menus
