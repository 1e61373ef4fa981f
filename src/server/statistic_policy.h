#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

// How repeated reports of one statistic combine.
enum class StatisticPolicy { kBest, kLatest, kSum };

std::optional<StatisticPolicy> ParseStatisticPolicy(const std::string& text);
const char* StatisticPolicyName(StatisticPolicy policy);

// The stored value after a report; `current` is empty for a first report.
// A sum saturates at the int32 limits instead of wrapping.
std::int32_t CombineStatistic(StatisticPolicy policy, std::optional<std::int32_t> current, std::int32_t reported);

}  // namespace server
