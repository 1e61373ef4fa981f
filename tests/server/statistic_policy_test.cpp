/*
 * Checks that the three policy names parse to their values, and that a different case or an empty
 * name yields no policy.
 */
#include "server/statistic_policy.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(StatisticPolicyTest, ParsesOnlyKnownNames) {
  EXPECT_EQ(ParseStatisticPolicy("best"), StatisticPolicy::kBest);
  EXPECT_EQ(ParseStatisticPolicy("latest"), StatisticPolicy::kLatest);
  EXPECT_EQ(ParseStatisticPolicy("sum"), StatisticPolicy::kSum);
  EXPECT_FALSE(ParseStatisticPolicy("Best"));
  EXPECT_FALSE(ParseStatisticPolicy(""));
}

}  // namespace
}  // namespace server
