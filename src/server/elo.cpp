#include "server/elo.h"

#include <algorithm>
#include <cmath>

namespace server {

RatingChange RateMatch(std::int32_t winner, std::int32_t loser) {
  // The winner's expected score; an upset moves the ratings most.
  const double expected = 1.0 / (1.0 + std::pow(10.0, (static_cast<double>(loser) - winner) / 400.0));
  auto step = static_cast<std::int32_t>(std::lround(kRatingStep * (1.0 - expected)));
  // Every win counts for something, however far apart the two stand.
  step = std::max(step, 1);
  step = std::min(step, loser - 1);
  return {winner + std::max(step, 0), loser - std::max(step, 0)};
}

}  // namespace server
