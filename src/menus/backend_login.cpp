/*
 * Builds the menus' login request, reads its reply and logs its errors.
 */
#include "menus/backend_login.h"

#include "platform/backend/backend_error.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace menus {

platform::LoginWithCustomIdRequest ProfileLogin(platform::Engine& engine) {
  platform::LoginWithCustomIdRequest request;
  request.customId = engine.device().UniqueIdentifier();
  // Lets a device without an account log in through the same request, with no separate sign-up.
  request.createAccount = true;
  request.infoRequestParameters = platform::InfoRequestParameters{true};
  return request;
}

bool HasDisplayName(const platform::LoginResult& result) {
  // The profile is optional as well, so it is tested before displayName is reached through it.
  return result.profile.has_value() && result.profile->displayName.has_value();
}

void LogBackendError(platform::Engine& engine, const platform::BackendError& error) {
  engine.Log("Error while loggin in/creating account!");
  engine.Log(error.GenerateErrorReport());
}

}  // namespace menus
