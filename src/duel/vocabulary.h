#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

// The words of the duel: the three heights and everything named after them,
// and the 27 flags of a fighter with the animation parameters they feed.
// The fighters, the scenes, the driver's bots and the renderer all take their
// names from here.

namespace duel {

enum class Height { kHigh = 0, kMid = 1, kLow = 2 };

inline constexpr Height kHeights[] = {Height::kHigh, Height::kMid, Height::kLow};

// How the things of one height are named.
struct HeightWords {
  Height height;
  const char* name;          // "high": the first word of its flags and controls
  const char* title;         // "High": in clip states ("ClashHigh") and operations
  const char* tauntOp;       // "TauntHigh"
  const char* selectOp;      // "SelectHighAttack"
  const char* deadOp;        // "HighDead": the dying motion is over
  const char* winOp;         // "HighWin": the finishing motion is over
  const char* tauntToggle;   // "highTauntToggle": its control on the taunt bar
  const char* attackToggle;  // "highAttackToggle": its control on the attack bar
  const char* lieTell;       // "lieTellHigh": the opponent's tell at that height
};

inline constexpr HeightWords kHeightWords[] = {
    {Height::kHigh, "high", "High", "TauntHigh", "SelectHighAttack", "HighDead", "HighWin", "highTauntToggle",
     "highAttackToggle", "lieTellHigh"},
    {Height::kMid, "mid", "Mid", "TauntMid", "SelectMidAttack", "MidDead", "MidWin", "midTauntToggle",
     "midAttackToggle", "lieTellMid"},
    {Height::kLow, "low", "Low", "TauntLow", "SelectLowAttack", "LowDead", "LowWin", "lowTauntToggle",
     "lowAttackToggle", "lieTellLow"},
};

constexpr const HeightWords& WordsOf(Height h) { return kHeightWords[static_cast<std::size_t>(h)]; }

// The nine kinds of flag a fighter carries at each height, in the order its
// animation parameters are set for a height.
enum class FlagKind { kTaunt, kAttackSelected, kAttack, kDraw, kHit, kHitDie, kDead, kAttackWin, kAttackWon };

inline constexpr FlagKind kFlagKinds[] = {
    FlagKind::kTaunt,  FlagKind::kAttackSelected, FlagKind::kAttack,    FlagKind::kDraw,     FlagKind::kHit,
    FlagKind::kHitDie, FlagKind::kDead,           FlagKind::kAttackWin, FlagKind::kAttackWon};

// The 27 flags, [kind][height], named as the fighters' fields and their
// animation parameters.
inline constexpr const char* kFlagNames[9][3] = {
    {"highTaunt", "midTaunt", "lowTaunt"},
    {"highAttackSelected", "midAttackSelected", "lowAttackSelected"},
    {"highAttack", "midAttack", "lowAttack"},
    {"highDraw", "midDraw", "lowDraw"},
    {"highHit", "midHit", "lowHit"},
    {"highHitDie", "midHitDie", "lowHitDie"},
    {"highDead", "midDead", "lowDead"},
    {"highAttackWin", "midAttackWin", "lowAttackWin"},
    {"highAttackWon", "midAttackWon", "lowAttackWon"},
};

constexpr const char* FlagName(FlagKind k, Height h) {
  return kFlagNames[static_cast<std::size_t>(k)][static_cast<std::size_t>(h)];
}

// Every kind but the selected attack is an animation parameter.
constexpr bool IsAnimParam(FlagKind k) { return k != FlagKind::kAttackSelected; }

// The duel fighters' match intro: their first parameter, before the flags of
// the three heights (the tutorial fighters have none).
inline constexpr const char* kIntroParam = "introAnimation";
constexpr int AnimKindCount() {
  int n = 0;
  for (FlagKind k : kFlagKinds) n += IsAnimParam(k);
  return n;
}
inline constexpr int kAnimParamCount = 1 + static_cast<int>(std::size(kHeights)) * AnimKindCount();

namespace vocabulary_checks {
constexpr bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
constexpr bool WordsAreInOrder() {
  for (std::size_t i = 0; i < std::size(kHeightWords); ++i) {
    if (static_cast<std::size_t>(kHeightWords[i].height) != i || kHeights[i] != kHeightWords[i].height) return false;
  }
  for (std::size_t i = 0; i < std::size(kFlagKinds); ++i) {
    if (static_cast<std::size_t>(kFlagKinds[i]) != i) return false;
  }
  return true;
}
constexpr bool FlagsStartWithTheirHeight() {
  for (FlagKind k : kFlagKinds) {
    for (Height h : kHeights) {
      if (!StartsWith(FlagName(k, h), WordsOf(h).name)) return false;
    }
  }
  return true;
}
}  // namespace vocabulary_checks
static_assert(vocabulary_checks::WordsAreInOrder());
static_assert(vocabulary_checks::FlagsStartWithTheirHeight());

}  // namespace duel
