#include "server/statistic_policy.h"

#include <algorithm>
#include <limits>

namespace server {

std::optional<StatisticPolicy> ParseStatisticPolicy(const std::string& text) {
  if (text == "best") return StatisticPolicy::kBest;
  if (text == "latest") return StatisticPolicy::kLatest;
  if (text == "sum") return StatisticPolicy::kSum;
  return std::nullopt;
}

const char* StatisticPolicyName(StatisticPolicy policy) {
  switch (policy) {
    case StatisticPolicy::kBest:
      return "best";
    case StatisticPolicy::kLatest:
      return "latest";
    case StatisticPolicy::kSum:
      return "sum";
  }
  return "?";
}

std::int32_t CombineStatistic(StatisticPolicy policy, std::optional<std::int32_t> current, std::int32_t reported) {
  if (!current) return reported;
  switch (policy) {
    case StatisticPolicy::kBest:
      return std::max(*current, reported);
    case StatisticPolicy::kLatest:
      return reported;
    case StatisticPolicy::kSum: {
      std::int64_t sum = static_cast<std::int64_t>(*current) + reported;
      sum = std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
      return static_cast<std::int32_t>(sum);
    }
  }
  return reported;
}

}  // namespace server
