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

// Characters that show nothing or reorder what follows: with them one player
// can pose as another on a board ("Kenji" and "Ken\u200Bji", or a name
// reversed by a right-to-left override).
bool IsInvisible(char32_t cp) {
  return cp == 0x00AD ||                    // soft hyphen
         cp == 0x034F ||                    // combining grapheme joiner
         cp == 0x061C ||                    // Arabic letter mark
         cp == 0x180E ||                    // Mongolian vowel separator
         (cp >= 0x200B && cp <= 0x200F) ||  // zero-width space, joiners, direction marks
         (cp >= 0x202A && cp <= 0x202E) ||  // direction embeddings and overrides
         (cp >= 0x2060 && cp <= 0x2064) ||  // word joiner, invisible operators
         (cp >= 0x2066 && cp <= 0x2069) ||  // direction isolates
         cp == 0xFEFF;                      // byte-order mark
}

// White space and the fillers that are drawn as nothing.
bool IsBlank(char32_t cp) {
  return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000 || cp == 0x115F || cp == 0x1160 || cp == 0x2800 || cp == 0x3164 || cp == 0xFFA0;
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
  bool visible = false;
  for (char32_t cp : points) {
    if (IsControl(cp)) return "a display name may not contain control characters";
    if (IsInvisible(cp)) {
      return "a display name may not contain invisible or direction-changing characters (zero-width characters, "
             "direction marks and overrides, the byte-order mark)";
    }
    visible = visible || !IsBlank(cp);
  }
  if (!visible) return "a display name needs a visible character, not only spaces";
  return std::nullopt;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Continuation bytes after the lead, the lead's payload, the least code
    // point that needs this many bytes.
    std::size_t extra = 3;
    char32_t cp = c & 0x07;
    char32_t least = 0x10000;
    if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
      least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
      least = 0x800;
    } else if ((c & 0xF8) != 0xF0) {
      return false;
    }
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool HasControlCharacter(const std::string& utf8) {
  for (char32_t cp : Decode(utf8)) {
    if (IsControl(cp)) return true;
  }
  return false;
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
