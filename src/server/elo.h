#pragma once

#include <cstdint>

namespace server {

// Skill ratings of online play: Elo's, from witnessed results only.
inline constexpr std::int32_t kStartingRating = 1500;
// How far one match moves a rating at most.
inline constexpr double kRatingStep = 32;

struct RatingChange {
  std::int32_t winner;
  std::int32_t loser;
};

// The two ratings after `winner` beat `loser`. What one gains the other
// loses, so the ratings' sum stays; a rating never goes below 1 (a long run
// of losses ends at the floor instead of below zero, where an int32 board
// would still hold it but players would not understand it).
RatingChange RateMatch(std::int32_t winner, std::int32_t loser);

}  // namespace server
