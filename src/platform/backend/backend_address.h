#pragma once

#include <optional>
#include <string>

namespace platform {

constexpr const char* kDefaultBackendUrl = "http://127.0.0.1:8440";

// Where the backend is: the command-line value when given, else the
// environment variable DUEL_BACKEND_URL, else the local default.
std::string ResolveBackendUrl(const std::optional<std::string>& commandLineValue);

}  // namespace platform
