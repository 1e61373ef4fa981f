/*
 * Picks the backend address by precedence; an empty command-line value or environment variable
 * counts as not given.
 */
#include "platform/backend/backend_address.h"

#include <cstdlib>

namespace platform {

std::string ResolveBackendUrl(const std::optional<std::string>& commandLineValue) {
  if (commandLineValue && !commandLineValue->empty()) return *commandLineValue;
  const char* env = std::getenv("DUEL_BACKEND_URL");
  if (env && *env) return env;
  return kDefaultBackendUrl;
}

}  // namespace platform
