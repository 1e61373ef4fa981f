#pragma once

#include <optional>
#include <string>

namespace server {

// How repeated reports of one statistic combine.
enum class StatisticPolicy { kBest, kLatest, kSum };

std::optional<StatisticPolicy> ParseStatisticPolicy(const std::string& text);
const char* StatisticPolicyName(StatisticPolicy policy);

// The stored value after a report, as an SQL expression of the upsert that
// writes it (both stores): `scores.value` is the value held, `excluded.value`
// the report; a first report is stored as it is. Combined in the statement,
// two writers of one score never add to a value the other replaces. A sum
// saturates at the int32 limits instead of wrapping.
const char* CombinedValueSql(StatisticPolicy policy);

}  // namespace server
