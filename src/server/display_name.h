#pragma once

#include <optional>
#include <string>

namespace server {

// Display-name rules: 3 to 25 characters (Unicode code points), no control
// characters. Returns the broken rule as a sentence, or nothing when valid.
std::optional<std::string> DisplayNameProblem(const std::string& utf8);

// The key under which names are unique: case folded per code point, so that
// "Kenji" and "KENJI" collide in both stores alike.
std::string DisplayNameKey(const std::string& utf8);

// Number of code points of valid UTF-8 (the JSON reader has validated it).
std::size_t CodePointCount(const std::string& utf8);

}  // namespace server
