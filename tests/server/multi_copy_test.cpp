#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include "server/backend_fixture.h"

namespace server_test {
namespace {

using MultiCopyTest = BackendTest;
using namespace std::chrono_literals;

// Calls `attempt` until it returns true or `limit` passes.
bool Eventually(const std::function<bool()>& attempt, std::chrono::milliseconds limit = 5s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (attempt()) return true;
    std::this_thread::sleep_for(20ms);
  }
  return attempt();
}

// How long a copy may take to show another copy's write: on SQLite every list
// request asks the file, so at once; on PostgreSQL once the store's notice of
// it has arrived (a copy's own writes it shows at once on both).
std::chrono::milliseconds OtherCopysLag(Store store) { return store == Store::kPostgres ? 5s : 0s; }

// Two server copies over one store answer alike, whichever gets the request.
TEST_P(MultiCopyTest, CopiesOverOneStoreAgree) {
  Player a = Login("copy-a");
  Player b = Login("copy-b");
  Report(a, "SHIKATSUwins", 5);
  std::vector<std::string> args = {"--database", DatabaseArg()};
  for (const auto& arg : DefaultArgs()) args.push_back(arg);
  BackendProcess other(args);
  ApiClient second(other.port());

  // A session made on one copy works on the other, and writes on either are
  // seen by both: by the writer at once, by the other as OtherCopysLag says.
  Reply report = second.Post("/v1/statistics", {{"statistics", {{{"name", "SHIKATSUwins"}, {"value", 9}}}}}, b.token);
  ASSERT_EQ(report.status, 200) << report.text;
  Reply rename = second.Post("/v1/display-name", {{"displayName", "Mai"}}, a.token);
  ASSERT_EQ(rename.status, 200) << rename.text;
  const ApiClient* first = &api();
  const std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> both = {{0, b.accountId, 9},
                                                                                {1, a.accountId, 5}};
  for (const ApiClient* copy : {static_cast<const ApiClient*>(&second), first}) {
    const auto lag = copy == first ? OtherCopysLag(GetParam()) : 0s;
    Reply top;
    EXPECT_TRUE(Eventually(
        [&] {
          top = copy->Get("/v1/leaderboards/SHIKATSUwins?max=10", a.token);
          return top.status == 200 && Rows(top.body["entries"]) == both &&
                 top.body["entries"][1].value("displayName", "") == "Mai";
        },
        lag))
        << top.text;
  }
  Report(a, "SHIKATSUwins", 12);
  Reply around;
  EXPECT_TRUE(Eventually(
      [&] {
        around = second.Get("/v1/leaderboards/SHIKATSUwins/around-me?max=1", a.token);
        return Rows(around.body["entries"]) ==
               std::vector<std::tuple<std::int64_t, std::string, std::int64_t>>{{0, a.accountId, 12}};
      },
      OtherCopysLag(GetParam())))
      << around.text;
  // Names stay unique across copies.
  Reply taken = api().Post("/v1/display-name", {{"displayName", "MAI"}}, b.token);
  EXPECT_EQ(taken.status, 409);
}

// First logins of one device through both copies at once make one account.
TEST_P(MultiCopyTest, ConcurrentFirstLoginsOfOneDeviceMakeOneAccount) {
  std::vector<std::string> args = {"--database", DatabaseArg()};
  for (const auto& arg : DefaultArgs()) args.push_back(arg);
  BackendProcess other(args);
  const std::vector<ApiClient> copies = {api(), ApiClient(other.port())};
  constexpr int kDevices = 4;
  constexpr int kTries = 6;
  // Sized before the threads start and never resized while they run. Each thread appends only to
  // the slot of its own number, so no lock is needed.
  std::vector<std::vector<Reply>> replies(kDevices * kTries);
  std::vector<std::thread> threads;
  for (int t = 0; t < kDevices * kTries; ++t) {
    threads.emplace_back([&, t] {
      replies[t].push_back(copies[t % 2].Post(
          "/v1/login", {{"customId", "twin-device-" + std::to_string(t % kDevices)}, {"createAccount", true}}));
    });
  }
  for (auto& t : threads) t.join();
  for (int d = 0; d < kDevices; ++d) {
    std::set<std::string> accounts;
    int created = 0;
    // Stepping by kDevices collects the six replies for one device: for d = 1 they are 1, 5, 9,
    // 13, 17 and 21.
    for (int t = d; t < kDevices * kTries; t += kDevices) {
      const Reply& r = replies[t].at(0);
      ASSERT_EQ(r.status, 200) << r.text;
      accounts.insert(r.body["accountId"]);
      created += r.body["newlyCreated"] ? 1 : 0;
    }
    EXPECT_EQ(accounts.size(), 1u);
    // Exactly one of the racing logins may say it made the account; the other five must have found
    // it.
    EXPECT_EQ(created, 1);
  }
}

// Writers report the same statistics of the same players through two copies
// at once while readers keep both copies catching up; afterwards each copy's
// boards hold the store's order exactly, and show every rename.
TEST_P(MultiCopyTest, ConcurrentWritesThroughTwoCopiesLeaveBothBoardsInTheStoresOrder) {
  constexpr int kPlayers = 12;
  constexpr int kWriters = 6;
  constexpr int kWritesEach = 40;
  const std::vector<std::string> stats = {"SHIKATSUwins", "T_latest", "T_sum"};
  std::vector<Player> players;
  for (int i = 0; i < kPlayers; ++i) players.push_back(Login("busy-" + std::to_string(i)));
  std::vector<std::string> args = {"--database", DatabaseArg()};
  for (const auto& arg : DefaultArgs()) args.push_back(arg);
  BackendProcess other(args);
  const std::vector<ApiClient> copies = {api(), ApiClient(other.port())};

  std::atomic<bool> writing{true};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      std::mt19937 random(static_cast<unsigned>(w));
      for (int n = 0; n < kWritesEach; ++n) {
        const Player& p = players[random() % kPlayers];
        const ApiClient& copy = copies[(w + n) % 2];
        json reports = json::array();
        for (const auto& stat : stats) {
          // Few values, so that ties are many and their order matters.
          if (random() % 2) reports.push_back({{"name", stat}, {"value", static_cast<int>(random() % 5)}});
        }
        if (reports.empty()) reports.push_back({{"name", "T_sum"}, {"value", 1}});
        Reply r = copy.Post("/v1/statistics", {{"statistics", reports}}, p.token);
        if (r.status != 200) ++failures;
        if (n % 10 == 0) {
          Reply named =
              copy.Post("/v1/display-name", {{"displayName", "Name " + std::to_string(w * 1000 + n)}}, p.token);
          if (named.status != 200) ++failures;
        }
      }
    });
  }
  std::vector<std::thread> readers;
  for (int r = 0; r < 2; ++r) {
    readers.emplace_back([&, r] {
      while (writing) {
        for (const auto& stat : stats) copies[r].Get("/v1/leaderboards/" + stat + "?max=5", players[0].token);
      }
    });
  }
  for (auto& t : threads) t.join();
  writing = false;
  for (auto& t : readers) t.join();
  EXPECT_EQ(failures, 0);

  auto db = store_->Connect();
  for (const auto& stat : stats) {
    SCOPED_TRACE(stat);
    std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> expected;
    std::vector<std::optional<std::string>> names;
    db->ForEach(
        "SELECT a.public_id, s.value, a.display_name FROM scores s JOIN accounts a ON a.id = s.account_id"
        " WHERE s.stat = $1 ORDER BY s.value DESC, s.seq, s.account_id",
        {stat}, [&](const server::SqlRow& row) {
          expected.emplace_back(static_cast<std::int64_t>(expected.size()), row.Text(0), row.Int(1));
          names.push_back(row.OptionalText(2));
        });
    ASSERT_FALSE(expected.empty());
    for (const ApiClient& copy : copies) {
      // The last writes through the other copy may still be on their way here.
      Reply top;
      Eventually(
          [&] {
            top = copy.Get("/v1/leaderboards/" + stat + "?max=100", players[0].token);
            return top.status == 200 && Rows(top.body["entries"]) == expected;
          },
          OtherCopysLag(GetParam()));
      ASSERT_EQ(top.status, 200) << top.text;
      EXPECT_EQ(Rows(top.body["entries"]), expected);
      for (std::size_t i = 0; i < names.size() && i < top.body["entries"].size(); ++i) {
        EXPECT_EQ(top.body["entries"][i].value("displayName", ""), names[i].value_or(""));
      }
    }
  }
}

// The counter of a /metrics text, 0 when absent.
double Metric(const std::string& metrics, const std::string& name) {
  const auto at = metrics.find("\n" + name + " ");
  return at == std::string::npos ? 0 : std::stod(metrics.substr(at + name.size() + 2));
}

// Over PostgreSQL a copy asks the store for changes only when a board may
// have changed: its own writes say so before they are answered, other
// copies' through the store's notices. Lists read while nothing changes
// cost no round trip; a write through either copy is still shown by both.
TEST_P(MultiCopyTest, ListsAskTheStoreOnlyWhenABoardMayHaveChanged) {
  if (GetParam() != Store::kPostgres) GTEST_SKIP() << "SQLite's check costs no round trip: it always runs";
  Player a = Login("quiet-a");
  Report(a, "SHIKATSUwins", 5);
  ASSERT_TRUE(Eventually([&] { return Metric(api().Get("/metrics").text, "duel_change_notices_listening") == 1; }));
  std::vector<std::string> args = {"--database", DatabaseArg()};
  for (const auto& arg : DefaultArgs()) args.push_back(arg);
  BackendProcess other(args);
  ApiClient second(other.port());
  ASSERT_TRUE(Eventually([&] { return Metric(second.Get("/metrics").text, "duel_change_notices_listening") == 1; }));

  Top(a, "SHIKATSUwins", 0, 1);
  const double before = Metric(api().Get("/metrics").text, "duel_leaderboard_catchups_total");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Top(a, "SHIKATSUwins", 0, 1)[0]["value"], 5);
  // The one a second that is made whatever the notices say may fall here.
  EXPECT_LE(Metric(api().Get("/metrics").text, "duel_leaderboard_catchups_total") - before, 1);

  Report(a, "SHIKATSUwins", 7);
  EXPECT_EQ(Top(a, "SHIKATSUwins", 0, 1)[0]["value"], 7);
  ASSERT_EQ(second.Post("/v1/statistics", {{"statistics", {{{"name", "SHIKATSUwins"}, {"value", 9}}}}}, a.token).status,
            200);
  EXPECT_EQ(second.Get("/v1/leaderboards/SHIKATSUwins?max=1", a.token).body["entries"][0]["value"], 9);
  EXPECT_TRUE(Eventually([&] { return Top(a, "SHIKATSUwins", 0, 1)[0]["value"] == 9; }));
}

INSTANTIATE_TEST_SUITE_P(Stores, MultiCopyTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
