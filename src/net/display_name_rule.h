#pragma once

// The display-name rule that duel-backend keeps and every name prompt of the
// game shows and checks before it sends. The numbers and their words live
// here only. The backend applies the whole rule (NFC, invisible characters,
// look-alikes of a taken name, with ICU); the game checks what needs no
// Unicode tables, so that an empty or plainly broken name never leaves the
// prompt, and leaves the rest to the backend's answer.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// Unicode characters (code points), both ends included.
inline constexpr std::size_t kMinDisplayNameCharacters = 3;
inline constexpr std::size_t kMaxDisplayNameCharacters = 25;

// The rule in the words shown beside every name field.
inline std::string DisplayNameRuleWords() {
  return std::to_string(kMinDisplayNameCharacters) + " to " + std::to_string(kMaxDisplayNameCharacters) + " characters";
}

// What the game's own check finds wrong with a name, in the order it looks.
enum class DisplayNameFault {
  kEmpty,
  kNotText,    // not UTF-8
  kOnlyBlank,  // nothing but white space
  kTooShort,
  kTooLong,
  kControl,   // C0, DEL, C1, line and paragraph separators
  kBlankEnd,  // white space at the start or the end
};

namespace display_name_detail {

// Decodes one character of strict UTF-8 at `i`; false on a malformed one.
inline bool NextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t extra = 0;
  char32_t least = 0;
  if (c < 0x80) {
    cp = c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1, cp = c & 0x1F, least = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2, cp = c & 0x0F, least = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3, cp = c & 0x07, least = 0x10000;
  } else {
    return false;
  }
  if (i + extra >= s.size()) return false;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (extra > 0 && (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
  i += extra + 1;
  return true;
}

inline bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029; }

// Unicode's White_Space characters (a fixed list) and the blank Braille
// pattern, which is drawn as nothing too.
inline bool IsBlank(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000 || cp == 0x2800;
}

}  // namespace display_name_detail

// The game's check of a name as typed. Characters are counted as typed, before
// the backend's NFC, which only ever joins characters: a name it passes on
// length the backend passes too, unless it was typed decomposed.
inline std::optional<DisplayNameFault> DisplayNameFaultOf(std::string_view name) {
  using namespace display_name_detail;
  if (name.empty()) return DisplayNameFault::kEmpty;
  std::size_t count = 0;
  bool control = false, visible = false;
  char32_t first = 0, last = 0;
  for (std::size_t i = 0; i < name.size();) {
    char32_t cp = 0;
    if (!NextCodePoint(name, i, cp)) return DisplayNameFault::kNotText;
    if (count == 0) first = cp;
    last = cp;
    ++count;
    control = control || IsControl(cp);
    visible = visible || !IsBlank(cp);
  }
  if (!visible) return DisplayNameFault::kOnlyBlank;
  if (count < kMinDisplayNameCharacters) return DisplayNameFault::kTooShort;
  if (count > kMaxDisplayNameCharacters) return DisplayNameFault::kTooLong;
  if (control) return DisplayNameFault::kControl;
  if (IsBlank(first) || IsBlank(last)) return DisplayNameFault::kBlankEnd;
  return std::nullopt;
}

}  // namespace net
