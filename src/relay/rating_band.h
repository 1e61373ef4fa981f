#pragma once

// How near a rated random join and a room's master must be. The relay keeps
// no rule of the game: it compares two numbers the backend (or, without one,
// the device) gave it. The band starts narrow and doubles at each step of the
// wait, so that players of like skill meet first and nobody waits for ever.

#include <cstdint>
#include <optional>

namespace relay {

// 100 points each way at first; 200, 400, 800 after each further quarter of
// the wait; then any room will do.
inline constexpr int kFirstRatingBand = 100;
inline constexpr int kRatingBandSteps = 4;
// The shipped wait until any room will do (--match-any-after-ms).
inline constexpr std::uint32_t kDefaultMatchAnyAfterMs = 20000;
// How often a waiting join looks at the rooms again.
inline constexpr std::int64_t kRatedSearchIntervalMs = 250;

// The band after `waitedMs`; none once any rating will do.
inline std::optional<int> RatingBand(std::int64_t waitedMs, std::uint32_t anyAfterMs) {
  if (waitedMs >= static_cast<std::int64_t>(anyAfterMs)) return std::nullopt;
  const auto step = static_cast<int>(waitedMs * kRatingBandSteps / anyAfterMs);
  return kFirstRatingBand << step;
}

}  // namespace relay
