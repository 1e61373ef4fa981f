/*
 * Brings display names into NFC, judges them against the naming rules and derives the keys that
 * find look-alikes; it also holds the plain UTF-8 checks. Callers normalize first, because the
 * problem check and the key maker both take the NFC text as given. A broken rule comes back as a
 * sentence, while a failure inside ICU is thrown as a runtime_error. The ICU normalizers and the
 * spoof checker are shared by all calls, fetched at first use and kept until the process ends.
 */
#include "server/display_name.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
#include <unicode/utf8.h>
#include <unicode/uversion.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "net/display_name_rule.h"

namespace server {
namespace {

// Bumped whenever the way the keys are made changes, so that stored keys are
// made again.
constexpr const char* kKeysRecipe = "skeletons of NFKC, as written and case folded, 1";

// Decodes UTF-8 that the JSON reader has already validated.
std::vector<UChar32> Decode(const std::string& utf8) {
  std::vector<UChar32> out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  const auto length = static_cast<std::int32_t>(utf8.size());
  for (std::int32_t i = 0; i < length;) {
    UChar32 cp = 0;
    // U8_NEXT moves i past the whole sequence, so the loop header has no step of its own;
    // ill-formed bytes would yield a negative cp.
    U8_NEXT(bytes, i, length, cp);
    out.push_back(cp);
  }
  return out;
}

void Check(UErrorCode status, const char* what) {
  // U_FAILURE holds for errors only, so ICU's warnings pass.
  if (U_FAILURE(status)) throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

// ICU owns the instance behind the reference, so it must not be deleted.
const icu::Normalizer2& Normalizer(const icu::Normalizer2* (*instance)(UErrorCode&), const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = instance(status);
  Check(status, name);
  return *normalizer;
}

const icu::Normalizer2& Nfc() {
  // Initialized once even with several threads calling; if ICU fails, the exception leaves the
  // static unset and the next call tries again.
  static const icu::Normalizer2& nfc = Normalizer(&icu::Normalizer2::getNFCInstance, "NFC");
  return nfc;
}
const icu::Normalizer2& Nfkc() {
  static const icu::Normalizer2& nfkc = Normalizer(&icu::Normalizer2::getNFKCInstance, "NFKC");
  return nfkc;
}
// NFKC with full case folding (and without default-ignorables).
const icu::Normalizer2& NfkcFolded() {
  static const icu::Normalizer2& folded = Normalizer(&icu::Normalizer2::getNFKCCasefoldInstance, "NFKC_Casefold");
  return folded;
}

// Only read once made, which ICU allows from any thread.
const USpoofChecker& SpoofChecker() {
  static const USpoofChecker* checker = [] {
    UErrorCode status = U_ZERO_ERROR;
    USpoofChecker* made = uspoof_open(&status);
    Check(status, "spoof checker");
    return made;
  }();
  return *checker;
}

icu::UnicodeString Normalized(const icu::Normalizer2& normalizer, const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString out = normalizer.normalize(text, status);
  Check(status, "normalize");
  return out;
}

std::string FoldedSkeleton(const icu::UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString skeleton;
  uspoof_getSkeletonUnicodeString(&SpoofChecker(), 0, text, skeleton, &status);
  Check(status, "skeleton");
  std::string out;
  // A skeleton keeps case, so folding comes last, or names differing only in case could still get
  // different keys.
  Normalized(NfkcFolded(), skeleton).toUTF8String(out);
  return out;
}

bool IsControl(UChar32 cp) {
  // Tab and line feed count as control characters here; zero-width joiners and direction marks are
  // format characters, left to IsInvisible.
  const std::int8_t type = u_charType(cp);
  return type == U_CONTROL_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// Characters that show nothing or change what others show: with them one
// player can pose as another on a board ("Kenji" and "Ken\u200Bji", or a
// name reversed by a right-to-left override). Unicode's own list of them.
bool IsInvisible(UChar32 cp) { return u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT); }

// White space, and the blank Braille pattern that is drawn as nothing too.
bool IsBlank(UChar32 cp) { return u_isUWhiteSpace(cp) || cp == 0x2800; }

}  // namespace

std::size_t CodePointCount(const std::string& utf8) {
  std::size_t count = 0;
  // Counts every byte except continuation bytes (10xxxxxx): "é" is C3 A9, where C3 counts and A9
  // does not, giving 1.
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

std::string NormalizedDisplayName(const std::string& utf8) {
  std::string out;
  Normalized(Nfc(), icu::UnicodeString::fromUTF8(utf8)).toUTF8String(out);
  return out;
}

std::optional<std::string> DisplayNameProblem(const std::string& nfc) {
  auto points = Decode(nfc);
  if (points.size() < net::kMinDisplayNameCharacters) {
    return "a display name needs at least " + std::to_string(net::kMinDisplayNameCharacters) + " characters";
  }
  if (points.size() > net::kMaxDisplayNameCharacters) {
    return "a display name may have at most " + std::to_string(net::kMaxDisplayNameCharacters) + " characters";
  }
  bool visible = false;
  bool invisible = false;
  for (UChar32 cp : points) {
    if (IsControl(cp)) return "a display name may not contain control characters";
    invisible = invisible || IsInvisible(cp);
    visible = visible || !(IsBlank(cp) || IsInvisible(cp));
  }
  // Tested before the invisible flag, so a name made only of zero-width characters is told it
  // needs something visible, while "a" plus U+200B gets the message below.
  if (!visible) return "a display name needs a visible character, not only spaces";
  if (invisible) {
    return "a display name may not contain invisible or direction-changing characters (zero-width characters, "
           "joiners, variation selectors, tags, direction marks and overrides, fillers, the byte-order mark)";
  }
  // An empty name has already returned for want of a visible character, so front and back exist.
  if (IsBlank(points.front()) || IsBlank(points.back())) {
    return "a display name may not begin or end with a space";
  }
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
    // These starting values are for a four-byte lead; the branches below replace them for shorter
    // ones and reject stray continuation bytes and F8 upwards.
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
    // i + extra is the index of the last byte needed: E2 82 alone has size 2 and needs index 2, so
    // it is refused before any read past the end.
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below 0x80, and is refused as overlong; ED A0 80 gives 0xD800, a
    // surrogate.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool HasControlCharacter(const std::string& utf8) {
  for (UChar32 cp : Decode(utf8)) {
    if (IsControl(cp)) return true;
  }
  return false;
}

DisplayNameKeys DisplayNameKeysOf(const std::string& nfc) {
  const icu::UnicodeString name = icu::UnicodeString::fromUTF8(nfc);
  return {FoldedSkeleton(Normalized(Nfkc(), name)), FoldedSkeleton(Normalized(NfkcFolded(), name))};
}

std::string DisplayNameKeysVersion() {
  UVersionInfo version;
  // Asks the ICU library loaded at run time, so replacing it changes the version string without a
  // rebuild.
  u_getVersion(version);
  char text[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(version, text);
  return std::string(kKeysRecipe) + ", ICU " + text;
}

}  // namespace server
