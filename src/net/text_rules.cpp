/*
 * Checks nicknames and names, returning the text of the first problem found or nothing when the
 * input passes. Both checks validate UTF-8 before HasControl decodes it, an order that must stay.
 */
#include "net/text_rules.h"

#include <cstdint>

#include "net/codec.h"
#include "net/protocol.h"

namespace net {
namespace {

// Decodes well-formed UTF-8 (the caller checked it) and reports whether any
// character is a control character; counts the characters.
bool HasControl(std::string_view text, std::size_t& codePoints) {
  codePoints = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = s[i];
    std::uint32_t cp;
    // The lead byte alone gives the length, and the continuation bytes are then read without a
    // bounds check, so cut-off text would be read past its end.
    std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    // Each further byte adds six bits: C2 85 gives 0x02, then 0x85, a control character.
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    i += length;
    ++codePoints;
    // The early return leaves codePoints partial, so the count holds only when the result is
    // false.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> NicknameProblem(std::string_view nickname) {
  if (nickname.size() > kMaxNicknameBytes || !IsValidUtf8(nickname)) return "a nickname must be UTF-8 text";
  std::size_t count = 0;
  if (HasControl(nickname, count)) return "a nickname may not hold a control character";
  // 33 ASCII letters pass the byte limit but fail here; an empty nickname passes.
  if (count > kMaxNicknameCodePoints) {
    return "a nickname may have at most " + std::to_string(kMaxNicknameCodePoints) + " characters";
  }
  return std::nullopt;
}

std::optional<std::string> NameProblem(std::string_view name, std::size_t maxBytes) {
  if (name.empty() || name.size() > maxBytes) return "a name must have 1 to " + std::to_string(maxBytes) + " bytes";
  if (!IsValidUtf8(name)) return "a name must be UTF-8 text";
  std::size_t count = 0;
  if (HasControl(name, count)) return "a name may not hold a control character";
  return std::nullopt;
}

}  // namespace net
