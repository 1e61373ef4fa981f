#include "server/statistic_policy.h"

#include <gtest/gtest.h>

#include <limits>

namespace server {
namespace {

TEST(StatisticPolicyTest, CombinesAsConfigured) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    StatisticPolicy policy;
    std::optional<std::int32_t> current;
    std::int32_t reported;
    std::int32_t expected;
  };
  const Case cases[] = {
      {StatisticPolicy::kBest, std::nullopt, -3, -3},
      {StatisticPolicy::kBest, 4, 2, 4},
      {StatisticPolicy::kBest, 4, 9, 9},
      {StatisticPolicy::kLatest, 4, 2, 2},
      {StatisticPolicy::kLatest, std::nullopt, 0, 0},
      {StatisticPolicy::kSum, 4, 2, 6},
      {StatisticPolicy::kSum, kMax, 1, kMax},
      {StatisticPolicy::kSum, kMin, -1, kMin},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CombineStatistic(c.policy, c.current, c.reported), c.expected) << StatisticPolicyName(c.policy);
  }
}

TEST(StatisticPolicyTest, ParsesOnlyKnownNames) {
  EXPECT_EQ(ParseStatisticPolicy("best"), StatisticPolicy::kBest);
  EXPECT_EQ(ParseStatisticPolicy("latest"), StatisticPolicy::kLatest);
  EXPECT_EQ(ParseStatisticPolicy("sum"), StatisticPolicy::kSum);
  EXPECT_FALSE(ParseStatisticPolicy("Best"));
  EXPECT_FALSE(ParseStatisticPolicy(""));
}

}  // namespace
}  // namespace server
