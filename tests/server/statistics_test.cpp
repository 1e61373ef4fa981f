/*
 * Tests how reported values are combined into the one value kept per player and statistic, over
 * each configured store. Values go in through the statistics route and are read back through the
 * leaderboard around the player, so both paths are covered together.
 */
#include <limits>

#include "server/backend_fixture.h"

namespace server_test {
namespace {

using StatisticsTest = BackendTest;

// An empty board gives -999, which no test here expects, so a missing entry fails the comparison
// instead of reading a value that is not there.
std::int64_t ValueOf(const json& entries) { return entries.empty() ? -999 : entries[0]["value"].get<std::int64_t>(); }

TEST_P(StatisticsTest, EachPolicyCombinesReports) {
  struct Case {
    std::string stat;
    std::vector<std::int64_t> reports;
    std::int64_t kept;
  };
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Reports are sent in the listed order. For T_sum, 5 + 3 - 2 keeps 6; for the best of -4 and -9,
  // -4 stays, which shows that a missing value does not count as 0.
  const std::vector<Case> cases = {
      {"SHIKATSUwins", {5, 3, 8, 0}, 8},  // best by default
      {"Online_Highest_Win_Streak", {-4, -9}, -4},
      {"T_latest", {5, 3}, 3},
      {"T_latest", {5, -1, 7}, 7},
      {"T_sum", {5, 3, -2}, 6},
      {"T_sum", {kMax, 10}, kMax},  // saturates instead of wrapping
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stat + " case " + std::to_string(n));
    // A new account for each case keeps repeated statistics apart; otherwise the second T_sum case
    // would start from the 6 of the first.
    Player player = Login("policy-" + std::to_string(n++));
    for (auto value : c.reports) Report(player, c.stat, value);
    EXPECT_EQ(ValueOf(Around(player, c.stat, 1)), c.kept);
  }
}

TEST_P(StatisticsTest, OneRequestUpdatesSeveralStatistics) {
  Player player = Login("many");
  Reply reply = api().Post("/v1/statistics",
                           {{"statistics",
                             {{{"name", "Online_Lifetime_Wins"}, {"value", 12}},
                              {{"name", "Online_Highest_Win_Streak"}, {"value", 3}},
                              {{"name", "Online_Lifetime_Losses"}, {"value", 4}}}}},
                           player.token);
  ASSERT_EQ(reply.status, 200) << reply.text;
  EXPECT_EQ(reply.body, json::object());
  EXPECT_EQ(ValueOf(Around(player, "Online_Lifetime_Wins", 1)), 12);
  EXPECT_EQ(ValueOf(Around(player, "Online_Highest_Win_Streak", 1)), 3);
  EXPECT_EQ(ValueOf(Around(player, "Online_Lifetime_Losses", 1)), 4);
}

TEST_P(StatisticsTest, StatisticsOutsideTheConfigurationAreRefused) {
  StartServer({"--statistic", "Extra=sum"});
  Player player = Login("cfg");
  Report(player, "Extra", 2);
  // The second equal report tells the policies apart: a sum gives 4, while best or latest would
  // stay at 2.
  Report(player, "Extra", 2);
  EXPECT_EQ(ValueOf(Around(player, "Extra", 1)), 4);
  // T_sum is accepted under the fixture's usual arguments but is not configured on this server.
  Reply refused = api().Post("/v1/statistics", {{"statistics", {{{"name", "T_sum"}, {"value", 1}}}}}, player.token);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(refused.ErrorName(), "UnknownStatistic");
}

INSTANTIATE_TEST_SUITE_P(Stores, StatisticsTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
