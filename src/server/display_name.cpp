#include "server/display_name.h"

#include <locale.h>
#include <clocale>
#include <cwctype>
#include <vector>

namespace server {
namespace {

// Decodes UTF-8 that the JSON reader has already validated.
std::vector<char32_t> Decode(const std::string& utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The C library's Unicode case tables, independent of the process locale.
locale_t Utf8Locale() {
  static locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return locale;
}

bool IsControl(char32_t cp) {
  // C0, DEL and C1 controls, plus the line and paragraph separators.
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

std::size_t CodePointCount(const std::string& utf8) {
  std::size_t count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

std::optional<std::string> DisplayNameProblem(const std::string& utf8) {
  auto points = Decode(utf8);
  if (points.size() < 3) return "a display name needs at least 3 characters";
  if (points.size() > 25) return "a display name may have at most 25 characters";
  for (char32_t cp : points) {
    if (IsControl(cp)) return "a display name may not contain control characters";
  }
  return std::nullopt;
}

std::string DisplayNameKey(const std::string& utf8) {
  std::string key;
  locale_t locale = Utf8Locale();
  for (char32_t cp : Decode(utf8)) {
    char32_t folded = cp;
    if (locale != static_cast<locale_t>(0)) {
      folded = static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale));
    } else if (cp < 0x80) {
      folded = static_cast<char32_t>(std::towlower(static_cast<wint_t>(cp)));
    }
    Encode(folded, key);
  }
  return key;
}

}  // namespace server
