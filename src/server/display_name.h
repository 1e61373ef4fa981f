#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// Display-name rules: 3 to 25 characters (Unicode code points), no control
// characters, no invisible or direction-changing characters, and not blank.
// Returns the broken rule as a sentence, or nothing when valid.
std::optional<std::string> DisplayNameProblem(const std::string& utf8);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// C0, DEL, C1 and the line and paragraph separators, in valid UTF-8.
bool HasControlCharacter(const std::string& utf8);

// The key under which names are unique: case folded per code point, so that
// "Kenji" and "KENJI" collide in both stores alike.
std::string DisplayNameKey(const std::string& utf8);

// Number of code points of valid UTF-8 (the JSON reader has validated it).
std::size_t CodePointCount(const std::string& utf8);

}  // namespace server
