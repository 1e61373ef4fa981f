#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

// The form of a display name every rule looks at and the store keeps:
// Unicode's NFC, so that "Jose" with a combining accent is "José".
std::string NormalizedDisplayName(const std::string& utf8);

// Display-name rules, for a name in NFC: the length that net/display_name_rule.h
// holds, in characters (Unicode code points), no control characters,
// something visible, no default-ignorable (invisible) characters, no white
// space at either end.
// Returns the broken rule as a sentence, or nothing when valid.
std::optional<std::string> DisplayNameProblem(const std::string& nfc);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// C0, DEL, C1 and the line and paragraph separators, in valid UTF-8.
bool HasControlCharacter(const std::string& utf8);

// The keys under which names are unique: two names that share either one
// look the same on a board. Both are Unicode's confusable skeletons (through
// ICU's spoof checker) of the compatibility form; `folded` is taken after
// case folding, so that "Kenji" and "KENJI" collide, `written` before it, so
// that "KIM" and "KlM" (a small L) do. Each is case folded at the end.
struct DisplayNameKeys {
  std::string written;
  std::string folded;
};
DisplayNameKeys DisplayNameKeysOf(const std::string& nfc);

// Names what made the keys: this recipe and the confusables data of the ICU
// release in use. Skeletons of another release may differ, so keys stored
// under another name are made again.
std::string DisplayNameKeysVersion();

// Number of code points of valid UTF-8 (the JSON reader has validated it).
std::size_t CodePointCount(const std::string& utf8);

}  // namespace server
