#include <atomic>
#include <set>
#include <thread>

#include "server/backend_fixture.h"

namespace server_test {
namespace {

using GroupCommitTest = BackendTest;

std::uint64_t Counter(const std::string& metrics, const std::string& name) {
  const auto at = metrics.find("\n" + name + " ");
  return at == std::string::npos ? 0 : std::stoull(metrics.substr(at + name.size() + 2));
}

// Concurrent writes share commits, and each still lands exactly once; a
// refused one in a shared transaction leaves the others in it untouched.
TEST_P(GroupCommitTest, ConcurrentWritesShareCommitsAndStayApart) {
  constexpr int kWriters = 24;
  constexpr int kReports = 15;
  std::vector<Player> players;
  for (int i = 0; i < kWriters; ++i) players.push_back(Login("group-" + std::to_string(i)));
  const ApiClient client = api();
  const std::uint64_t writesBefore = Counter(client.Get("/metrics").text, "duel_store_committed_writes_total");

  std::atomic<int> acknowledged{0};
  std::atomic<int> namesGranted{0};
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      for (int n = 0; n < kReports; ++n) {
        Reply r =
            client.Post("/v1/statistics", {{"statistics", {{{"name", "T_sum"}, {"value", 1}}}}}, players[i].token);
        if (r.status == 200) ++acknowledged;
      }
      // A refused login among the others' writes changes none of them.
      Reply unknown = client.Post("/v1/login", {{"customId", "nobody-" + std::to_string(i)}, {"createAccount", false}});
      EXPECT_EQ(unknown.status, 404) << unknown.text;
      // Two players want each name: one gets it, the other 409.
      Reply r = client.Post("/v1/display-name", {{"displayName", "Twin " + std::to_string(i / 2)}}, players[i].token);
      if (r.status == 200) ++namesGranted;
      EXPECT_TRUE(r.status == 200 || r.status == 409) << r.text;
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(acknowledged, kWriters * kReports);
  EXPECT_EQ(namesGranted, kWriters / 2);

  const std::string metrics = client.Get("/metrics").text;
  const std::uint64_t writes = Counter(metrics, "duel_store_committed_writes_total") - writesBefore;
  EXPECT_EQ(writes, static_cast<std::uint64_t>(kWriters * kReports + kWriters / 2));
  EXPECT_LT(Counter(metrics, "duel_store_commits_total"), Counter(metrics, "duel_store_committed_writes_total"));
  // The embedded store's commits report the log to the checkpointer.
  if (GetParam() == Store::kSqlite) {
    EXPECT_GT(Counter(metrics, "duel_store_wal_pages"), 0u) << metrics;
  }

  RestartServer();
  json top = Top(players[0], "T_sum", 0, 100);
  ASSERT_EQ(top.size(), static_cast<std::size_t>(kWriters));
  std::set<std::string> names;
  for (const auto& entry : top) {
    EXPECT_EQ(entry["value"], kReports);
    if (entry.contains("displayName")) names.insert(entry["displayName"]);
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kWriters / 2));
}

INSTANTIATE_TEST_SUITE_P(Stores, GroupCommitTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
