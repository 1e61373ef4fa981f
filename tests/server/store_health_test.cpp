// The service over a store that stops answering, is locked, fills its disk
// or becomes read-only: bounded waits, 503 or 507 with a named error, reads
// from the in-memory boards, a readiness check that tells why, and recovery
// without a restart.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "server/backend_fixture.h"
#include "server/postgres_connection.h"
#include "server/store_fixtures.h"

namespace server_test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Calls `attempt` until it returns true or `limit` passes.
bool Eventually(const std::function<bool()>& attempt, std::chrono::milliseconds limit = 15s) {
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    if (attempt()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return attempt();
}

json Statistic(const std::string& name, int value) { return {{"statistics", {{{"name", name}, {"value", value}}}}}; }

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class StoreHealthTest : public BackendTest {
 protected:
  static std::vector<std::string> Args() {
    auto args = DefaultArgs();
    args.insert(args.end(), {"--store-timeout-ms", "300"});
    return args;
  }
  // A client that gives up long before a hung server would answer.
  ApiClient Impatient() const { return ApiClient(server_->port(), 4); }
};

// The PostgreSQL store behind a relay that can drop it off the network.
class PartitionTest : public StoreHealthTest {
 protected:
  void SetUp() override {
    StoreHealthTest::SetUp();
    if (IsSkipped()) return;
    auto socket = TestPostgresSocket();
    if (!socket) GTEST_SKIP() << "DUEL_TEST_POSTGRES names no unix socket to relay to";
    proxy_ = std::make_unique<StallingProxy>(socket->path);
    store_->UseDatabase("postgresql://" + socket->user + "@127.0.0.1:" + std::to_string(proxy_->port()) +
                        "/duel?options=-csearch_path%3D" + store_->pgSchema());
  }
  std::unique_ptr<StallingProxy> proxy_;
};

TEST_P(PartitionTest, ServesFromMemoryAnswers503AndRecoversWhenTheStoreComesBack) {
  StartServer(Args());
  Player player = Login("partition-a");
  Report(player, "SHIKATSUwins", 42);
  // The boards hold what the last check brought in: this read brings the 42.
  Top(player, "SHIKATSUwins", 0, 1);
  const ApiClient client = Impatient();
  proxy_->Stall(true);

  // The first reads may wait out one time-out, then the boards answer alone.
  auto started = Clock::now();
  Reply top = client.Get("/v1/leaderboards/SHIKATSUwins?max=5", player.token);
  EXPECT_EQ(top.status, 200) << top.text;
  EXPECT_EQ(Rows(top.body["entries"]),
            (std::vector<std::tuple<std::int64_t, std::string, std::int64_t>>{{0, player.accountId, 42}}));
  EXPECT_LT(SecondsSince(started), 2.0);

  started = Clock::now();
  Reply write = client.Post("/v1/statistics", Statistic("SHIKATSUwins", 50), player.token);
  EXPECT_EQ(write.status, 503) << write.text;
  EXPECT_EQ(write.ErrorName(), "StoreUnavailable");
  EXPECT_EQ(write.retryAfter, "1");
  EXPECT_LT(SecondsSince(started), 2.0);
  Reply login = client.Post("/v1/login", {{"customId", "partition-b"}, {"createAccount", true}});
  EXPECT_EQ(login.status, 503) << login.text;

  // Nothing that needs no store waits on it.
  for (const char* path : {"/healthz", "/healthz/live", "/v1/nothing", "/metrics"}) {
    SCOPED_TRACE(path);
    started = Clock::now();
    EXPECT_NE(client.Get(path).status, -1);
    EXPECT_LT(SecondsSince(started), 0.5);
  }
  EXPECT_EQ(client.Get("/healthz/live").status, 200);
  Reply ready = client.Get("/healthz");
  EXPECT_EQ(ready.status, 503);
  EXPECT_EQ(ready.text.rfind("unavailable: store unreachable", 0), 0u) << ready.text;
  Reply metrics = client.Get("/metrics");
  EXPECT_NE(metrics.text.find("duel_store_up 0\n"), std::string::npos) << metrics.text;
  EXPECT_EQ(metrics.text.find("duel_store_errors_total{fault=\"unavailable\"} 0\n"), std::string::npos);

  proxy_->Stall(false);
  EXPECT_TRUE(Eventually(
      [&] { return client.Post("/v1/statistics", Statistic("SHIKATSUwins", 50), player.token).status == 200; }));
  EXPECT_TRUE(Eventually([&] { return client.Get("/healthz").status == 200; }));
  EXPECT_EQ(Around(player, "SHIKATSUwins", 1)[0]["value"], 50);
  EXPECT_EQ(client.Post("/v1/login", {{"customId", "partition-b"}, {"createAccount", true}}).status, 200);
}

// The server listens before the store answers, says so, and starts once it does.
TEST_P(PartitionTest, ListensAndSaysStartingUntilTheStoreAnswers) {
  proxy_->Stall(true);
  std::vector<std::string> args = {"--database", DatabaseArg()};
  for (const auto& arg : Args()) args.push_back(arg);
  BackendProcess server(args, {}, false);
  ApiClient client(server.port(), 4);
  Reply ready = client.Get("/healthz");
  EXPECT_EQ(ready.status, 503);
  EXPECT_EQ(ready.text.rfind("starting", 0), 0u) << ready.text;
  EXPECT_EQ(ready.retryAfter, "1");
  EXPECT_EQ(client.Get("/healthz/live").status, 200);
  Reply login = client.Post("/v1/login", {{"customId", "early"}, {"createAccount", true}});
  EXPECT_EQ(login.status, 503);
  EXPECT_EQ(login.ErrorName(), "Starting");

  proxy_->Stall(false);
  ASSERT_TRUE(server.WaitUntilStarted(20s));
  EXPECT_EQ(client.Get("/healthz").text, "ok\n");
  EXPECT_EQ(client.Post("/v1/login", {{"customId", "early"}, {"createAccount", true}}).status, 200);
}

INSTANTIATE_TEST_SUITE_P(Stores, PartitionTest, testing::Values(Store::kPostgres), StoreName);

// Another process holds the embedded store's write lock: writes give up
// after the time-out with 503, reads go on, and writes resume once it lets go.
TEST_P(StoreHealthTest, AWriteLockHeldElsewhereTimesOutWith503) {
  StartServer(Args());
  Player player = Login("locked");
  Report(player, "SHIKATSUwins", 7);
  Top(player, "SHIKATSUwins", 0, 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(DatabaseArg().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const ApiClient client = Impatient();
  const auto started = Clock::now();
  Reply write = client.Post("/v1/statistics", Statistic("SHIKATSUwins", 9), player.token);
  EXPECT_EQ(write.status, 503) << write.text;
  EXPECT_EQ(write.ErrorName(), "StoreUnavailable");
  EXPECT_EQ(write.retryAfter, "1");
  EXPECT_LT(SecondsSince(started), 2.0);
  Reply top = client.Get("/v1/leaderboards/SHIKATSUwins", player.token);
  EXPECT_EQ(top.status, 200);
  EXPECT_EQ(top.body["entries"][0]["value"], 7);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(Eventually(
      [&] { return client.Post("/v1/statistics", Statistic("SHIKATSUwins", 9), player.token).status == 200; }));
  EXPECT_EQ(Around(player, "SHIKATSUwins", 1)[0]["value"], 9);
}

// A full disk is named (507 InsufficientStorage), shown by the readiness
// check and in /metrics, and writes succeed again once there is room.
TEST_P(StoreHealthTest, AFullDiskIsNamedAndWritesResumeWhenThereIsRoom) {
  std::string why;
  auto folder = SmallFolder::Mount(8, why);
  if (!folder) GTEST_SKIP() << why;
  store_->UseDatabase(folder->path() + "/backend.sqlite3");
  StartServer(Args());
  Player player = Login("full-disk");
  Report(player, "T_sum", 1);
  folder->Fill();

  Reply refused;
  for (int i = 0; i < 50 && refused.status != 507; ++i) {
    refused = api().Post("/v1/statistics", Statistic("T_sum", 1), player.token);
  }
  EXPECT_EQ(refused.status, 507) << refused.text;
  EXPECT_EQ(refused.ErrorName(), "InsufficientStorage");
  EXPECT_TRUE(Eventually([&] { return api().Get("/healthz").text.rfind("unavailable: disk full", 0) == 0; }))
      << api().Get("/healthz").text;
  EXPECT_EQ(api().Get("/healthz/live").status, 200);
  EXPECT_EQ(api().Get("/metrics").text.find("duel_store_errors_total{fault=\"disk_full\"} 0\n"), std::string::npos);
  EXPECT_EQ(api().Get("/v1/leaderboards/T_sum", player.token).status, 200);

  folder->Empty();
  EXPECT_TRUE(Eventually([&] { return api().Get("/healthz").status == 200; })) << api().Get("/healthz").text;
  Report(player, "T_sum", 1);
}

// Connections opened while the folder could not be written (the server
// started then) write again once it can, without a restart.
TEST_P(StoreHealthTest, AReadOnlyFolderRecoversWithoutARestart) {
  std::string why;
  auto folder = SmallFolder::Mount(16, why);
  if (!folder) GTEST_SKIP() << why;
  store_->UseDatabase(folder->path() + "/backend.sqlite3");
  StartServer(Args());
  Player player = Login("read-only");
  Report(player, "T_sum", 1);
  StopServer();
  ASSERT_TRUE(folder->SetReadOnly(true));

  StartServer(Args());
  EXPECT_EQ(Top(player, "T_sum", 0, 1)[0]["value"], 1);
  Reply refused = api().Post("/v1/statistics", Statistic("T_sum", 1), player.token);
  EXPECT_EQ(refused.status, 503) << refused.text;
  EXPECT_EQ(refused.ErrorName(), "StoreReadOnly");
  EXPECT_FALSE(refused.retryAfter.empty());
  EXPECT_EQ(api().Get("/healthz").text.rfind("unavailable: read-only", 0), 0u) << api().Get("/healthz").text;
  // Several writers at once, so that several connections open read-only.
  std::vector<std::thread> writers;
  for (int i = 0; i < 8; ++i) {
    writers.emplace_back([&] { api().Post("/v1/statistics", Statistic("T_sum", 1), player.token); });
  }
  for (auto& w : writers) w.join();

  ASSERT_TRUE(folder->SetReadOnly(false));
  EXPECT_TRUE(Eventually([&] { return api().Get("/healthz").status == 200; })) << api().Get("/healthz").text;
  std::atomic<int> failed{0};
  writers.clear();
  for (int i = 0; i < 8; ++i) {
    writers.emplace_back([&] {
      for (int n = 0; n < 5; ++n) {
        if (api().Post("/v1/statistics", Statistic("T_sum", 1), player.token).status != 200) ++failed;
      }
    });
  }
  for (auto& w : writers) w.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(Around(player, "T_sum", 1)[0]["value"], 41);
}

// The store's files stop taking writes while no request comes: the readiness
// check tells within two seconds (so that a load balancer takes the copy out
// of its rotation before a player meets the fault), and says ok again, and
// writes go through, once they can be written.
TEST_P(StoreHealthTest, AStoreThatStopsTakingWritesWhileIdleLeavesReadiness) {
  StartServer();
  Player player = Login("idle-unwritable");
  Report(player, "T_sum", 1);
  ASSERT_EQ(api().Get("/healthz").status, 200);
  std::string why;
  auto files = ImmutableFiles::Set({DatabaseArg(), DatabaseArg() + "-wal"}, why);
  if (!files) GTEST_SKIP() << why;

  const auto started = Clock::now();
  EXPECT_TRUE(Eventually([&] { return api().Get("/healthz").status == 503; }, 5s));
  EXPECT_LT(SecondsSince(started), 2.0);
  EXPECT_EQ(api().Get("/healthz").text.rfind("unavailable: read-only", 0), 0u) << api().Get("/healthz").text;
  Reply refused = api().Post("/v1/statistics", Statistic("T_sum", 1), player.token);
  EXPECT_EQ(refused.ErrorName(), "StoreReadOnly") << refused.text;

  files->Release();
  EXPECT_TRUE(Eventually([&] { return api().Get("/healthz").status == 200; })) << api().Get("/healthz").text;
  Report(player, "T_sum", 1);
  EXPECT_EQ(Around(player, "T_sum", 1)[0]["value"], 2);
}

// A store that cannot be written when the server starts: the log says so at
// once, and so does the readiness check, before any write was tried.
TEST_P(StoreHealthTest, AStoreOpenedReadOnlySaysSoAtStart) {
  StartServer();
  Player player = Login("opened-read-only");
  Report(player, "T_sum", 3);
  StopServer();
  std::string why;
  auto files = ImmutableFiles::Set({DatabaseArg(), DatabaseArg() + "-wal"}, why);
  if (!files) GTEST_SKIP() << why;

  const std::string log = DatabaseArg() + ".stderr";
  std::vector<std::string> args = {"--database", DatabaseArg()};
  for (const auto& arg : DefaultArgs()) args.push_back(arg);
  BackendProcess server(args, {}, true, log);
  ApiClient client(server.port());
  Reply ready = client.Get("/healthz");
  EXPECT_EQ(ready.status, 503);
  EXPECT_EQ(ready.text.rfind("unavailable: read-only", 0), 0u) << ready.text;
  EXPECT_TRUE(Eventually([&] {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find("duel-backend: the store is read-only; writes are refused until it can be written") !=
           std::string::npos;
  }, 5s));
  Reply top = client.Get("/v1/leaderboards/T_sum", player.token);
  EXPECT_EQ(top.status, 200) << top.text;
  files->Release();
  EXPECT_TRUE(Eventually([&] { return client.Get("/healthz").status == 200; })) << client.Get("/healthz").text;
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreHealthTest, testing::Values(Store::kSqlite), StoreName);

// PostgreSQL crashes while no request comes (a cluster of the test's own, so
// that the others' is left alone): the readiness check says so within two
// seconds, and ok once the cluster is back, with writes going through.
using OwnClusterTest = BackendTest;

TEST_P(OwnClusterTest, PostgresCrashedWhileIdleLeavesReadinessAndComesBack) {
  std::string why;
  auto cluster = OwnPostgresCluster::Start(why);
  if (!cluster) GTEST_SKIP() << why;
  std::vector<std::string> args = {"--database", cluster->url()};
  for (const auto& arg : DefaultArgs()) args.push_back(arg);
  BackendProcess server(args);
  ApiClient client(server.port(), 4);
  Reply login = client.Post("/v1/login", {{"customId", "idle-crash"}, {"createAccount", true}});
  ASSERT_EQ(login.status, 200) << login.text;
  const std::string token = login.body["sessionToken"];
  ASSERT_EQ(client.Post("/v1/statistics", Statistic("SHIKATSUwins", 4), token).status, 200);
  ASSERT_EQ(client.Get("/healthz").status, 200);

  ASSERT_TRUE(cluster->Crash());
  const auto started = Clock::now();
  EXPECT_TRUE(Eventually([&] { return client.Get("/healthz").status == 503; }, 5s));
  EXPECT_LT(SecondsSince(started), 2.0);
  EXPECT_EQ(client.Get("/healthz").text.rfind("unavailable: store unreachable", 0), 0u) << client.Get("/healthz").text;

  ASSERT_TRUE(cluster->Resume());
  EXPECT_TRUE(Eventually([&] { return client.Get("/healthz").status == 200; })) << client.Get("/healthz").text;
  EXPECT_TRUE(Eventually(
      [&] { return client.Post("/v1/statistics", Statistic("SHIKATSUwins", 6), token).status == 200; }));
}

// Writers keep reporting while the cluster crashes: every report answered 200
// is in the store once it is back. (The committers' commits wait for no sync
// of their own; they are answered only after a sync that covers them.)
TEST_P(OwnClusterTest, EveryAnsweredWriteOutlivesACrashOfTheCluster) {
  std::string why;
  auto cluster = OwnPostgresCluster::Start(why);
  if (!cluster) GTEST_SKIP() << why;
  std::vector<std::string> args = {"--database", cluster->url()};
  for (const auto& arg : DefaultArgs()) args.push_back(arg);
  BackendProcess server(args);
  ApiClient client(server.port(), 4);
  constexpr int kWriters = 8;
  std::vector<std::string> tokens;
  for (int i = 0; i < kWriters; ++i) {
    Reply login = client.Post("/v1/login", {{"customId", "crash-writer-" + std::to_string(i)}, {"createAccount", true}});
    ASSERT_EQ(login.status, 200) << login.text;
    tokens.push_back(login.body["sessionToken"]);
  }
  std::vector<int> answered(kWriters, 0);
  std::atomic<bool> writing{true};
  std::vector<std::thread> writers;
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      while (writing) {
        Reply r = client.Post("/v1/statistics", Statistic("T_sum", 1), tokens[i]);
        if (r.status == 200) ++answered[i];
      }
    });
  }
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(cluster->Crash());
  std::this_thread::sleep_for(300ms);
  writing = false;
  for (auto& w : writers) w.join();
  ASSERT_TRUE(cluster->Resume());

  auto db = std::make_unique<server::PostgresConnection>(cluster->url(), 10s, 10s);
  int total = 0;
  for (int i = 0; i < kWriters; ++i) {
    SCOPED_TRACE(i);
    auto row = db->QueryOne(
        "SELECT s.value FROM scores s JOIN accounts a ON a.id = s.account_id WHERE s.stat = 'T_sum' AND a.custom_id = $1",
        {"crash-writer-" + std::to_string(i)});
    ASSERT_TRUE(row.has_value());
    EXPECT_GE(row->Int(0), answered[i]);
    total += answered[i];
  }
  EXPECT_GT(total, kWriters);
}

INSTANTIATE_TEST_SUITE_P(Stores, OwnClusterTest, testing::Values(Store::kPostgres), StoreName);

}  // namespace
}  // namespace server_test
