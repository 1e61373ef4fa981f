#pragma once

// The skill rating that duel-backend keeps from the matches duel-relay
// witnessed: its statistic's name, as the backend stores it and the game's
// screens ask for it. No device ever reports it.

namespace net {

inline constexpr const char* kRatingStatistic = "Online_Rating";

}  // namespace net
