/*
 * Checks the rating change after a match through a table of winner and loser ratings before and
 * after.
 */
#include "server/elo.h"

#include <gtest/gtest.h>

namespace server_test {
namespace {

using server::RateMatch;

TEST(Elo, AWinMovesRatingsByHowUnexpectedItWas) {
  struct Case {
    const char* what;
    std::int32_t winner, loser;
    std::int32_t winnerAfter, loserAfter;
  };
  // The step is 16 between equals, 8 for the favourite and 24 for the upset; it falls to 1 when
  // far apart. In the last row the loser has only 9 points above the floor of 1, so both ratings
  // move by 9.
  const Case cases[] = {
      {"equals", 1500, 1500, 1516, 1484},
      {"the favourite, 200 points up", 1700, 1500, 1708, 1492},
      {"an upset, 200 points down", 1500, 1700, 1524, 1676},
      {"far apart: the favourite still gains", 3000, 1000, 3001, 999},
      {"far apart: the upset takes the whole step", 1000, 3000, 1032, 2968},
      {"the loser at the floor loses nothing", 1600, 1, 1600, 1},
      {"just above the floor", 1500, 5, 1501, 4},
      {"the step stops at the floor", 1, 10, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto after = RateMatch(c.winner, c.loser);
    EXPECT_EQ(after.winner, c.winnerAfter);
    EXPECT_EQ(after.loser, c.loserAfter);
    EXPECT_EQ(after.winner + after.loser, c.winner + c.loser) << "points made or lost";
  }
}

}  // namespace
}  // namespace server_test
