/*
 * Converts the three policies to and from their text names and gives the SQL that merges a report
 * into a stored score. Parsing accepts only the exact lower-case names and returns nullopt for
 * other text, the empty string included.
 */
#include "server/statistic_policy.h"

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

const char* CombinedValueSql(StatisticPolicy policy) {
  switch (policy) {
    case StatisticPolicy::kBest:
      return "CASE WHEN excluded.value > scores.value THEN excluded.value ELSE scores.value END";
    case StatisticPolicy::kLatest:
      return "excluded.value";
    // With 2147483000 held and 1000 reported, the 64-bit sum 2147484000 passes the upper limit, so
    // 2147483647 is stored.
    case StatisticPolicy::kSum:
      // Added as 64-bit, so that PostgreSQL's int4 does not overflow first.
      return "CASE WHEN scores.value + CAST(excluded.value AS BIGINT) > 2147483647 THEN 2147483647"
             " WHEN scores.value + CAST(excluded.value AS BIGINT) < -2147483648 THEN -2147483648"
             " ELSE scores.value + CAST(excluded.value AS BIGINT) END";
  }
  return "excluded.value";
}

}  // namespace server
