#pragma once

#include <cstddef>
#include <string>

namespace service {

// A secret the services share (the relay's service credential): the whole
// file but a final line break. Throws std::runtime_error naming `what` and
// the file, never its content, when it cannot be read, holds more than one
// line, or is shorter than kMinSecretBytes.
std::string ReadSecretFile(const std::string& path, const std::string& what);

constexpr std::size_t kMinSecretBytes = 16;

}  // namespace service
