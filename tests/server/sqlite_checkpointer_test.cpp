// The embedded store's log under steady writes: commits never checkpoint it
// themselves, the checkpointer keeps it within its limit, and a reader that
// holds an old snapshot lets it grow only until it lets go.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "server/backend_fixture.h"
#include "server/sqlite_checkpointer.h"
#include "server/sqlite_connection.h"
#include "server/store_fixtures.h"

namespace server_test {
namespace {

using namespace std::chrono_literals;
using server::SqliteCheckpointer;
using server::SqliteConnection;

constexpr int kRows = 4000;

SqliteCheckpointer::Limits SmallLimits() {
  SqliteCheckpointer::Limits limits;
  limits.checkpointPages = 64;
  limits.walLimitPages = 1024;
  limits.restartWait = 10ms;
  limits.retryAfter = 10ms;
  return limits;
}

std::uint64_t Metric(const std::string& text, const std::string& name) {
  const auto at = text.find("\n" + name + " ");
  return at == std::string::npos ? 0 : std::stoull(text.substr(at + name.size() + 2));
}

std::uint64_t MetricOf(const SqliteCheckpointer& checkpointer, const std::string& name) {
  std::string metrics;
  checkpointer.RenderMetrics(metrics);
  return Metric(metrics, name);
}

// Polls `condition` until it holds or 10 s have passed.
bool Eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return condition();
}

class SqliteCheckpointerTest : public testing::Test {
 protected:
  void SetUp() override { Fill(path()); }
  static void Fill(const std::string& path) {
    SqliteConnection db(path, 2s);
    server::InTransaction(db, true, [&] {
      db.Exec("CREATE TABLE rows (id INTEGER PRIMARY KEY, payload BLOB NOT NULL)");
      for (int i = 0; i < kRows; ++i) db.Exec("INSERT INTO rows VALUES ($1, zeroblob(300))", {std::int64_t{i}});
    });
  }
  const std::string& path() const { return store_.database(); }
  std::uintmax_t LogBytes() const { return LogBytes(path()); }
  static std::uintmax_t LogBytes(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path + "-wal", ec);
    return ec ? 0 : size;
  }
  // One write transaction that rewrites rows spread over the table, so that
  // each commit adds many pages to the log.
  void Write(SqliteConnection& db) {
    server::InTransaction(db, true, [&] {
      for (int i = 0; i < 20; ++i) {
        db.Exec("UPDATE rows SET payload = randomblob(300) WHERE id = $1",
                {static_cast<std::int64_t>(random_() % kRows)});
      }
    });
  }
  // The most the log's file can hold once it is kept to `pages`, with room
  // for the commits that land while the checkpointer copies and takes its turn.
  static std::uintmax_t Bound(int pages) { return static_cast<std::uintmax_t>(2 * pages) * (4096 + 24) + 32; }

  FreshStore store_{Store::kSqlite};
  std::mt19937 random_{7};
};

TEST_F(SqliteCheckpointerTest, TheLogStaysWithinItsLimitUnderSteadyWrites) {
  SqliteCheckpointer checkpointer(path(), SmallLimits());
  SqliteConnection writer(path(), 2s, checkpointer.Control());
  // A reader that comes and goes between the commits, as the list requests do.
  SqliteConnection reader(path(), 2s);
  std::uintmax_t largest = 0;
  for (int n = 0; n < 1500; ++n) {
    Write(writer);
    if (n % 10 == 0) {
      server::InTransaction(reader, false, [&] { reader.QueryOne("SELECT count(*) FROM rows"); });
    }
    largest = std::max(largest, LogBytes());
  }
  // Left to itself the log would pass this many times over: 1,500 commits of
  // some 20 pages.
  EXPECT_LE(largest, Bound(SmallLimits().walLimitPages));
  std::string metrics;
  checkpointer.RenderMetrics(metrics);
  EXPECT_GT(Metric(metrics, "duel_store_checkpoints_total{mode=\"passive\"}"), 0u) << metrics;
  EXPECT_GT(Metric(metrics, "duel_store_checkpoints_total{mode=\"restart\"}"), 0u) << metrics;
  EXPECT_GT(Metric(metrics, "duel_store_wal_pages"), 0u) << metrics;
  EXPECT_EQ(Metric(metrics, "duel_store_checkpoint_failures_total"), 0u) << metrics;
}

TEST_F(SqliteCheckpointerTest, AReaderOnAnOldSnapshotHoldsTheLogOnlyUntilItLetsGo) {
  SqliteCheckpointer checkpointer(path(), SmallLimits());
  SqliteConnection writer(path(), 2s, checkpointer.Control());
  SqliteConnection reader(path(), 2s);
  reader.Begin(false);
  reader.QueryOne("SELECT count(*) FROM rows");
  // The reader's snapshot keeps every later page in the log: writes go on
  // (held back while each restart waits for the reader) and the log grows.
  for (int n = 0; n < 150; ++n) Write(writer);
  EXPECT_GT(LogBytes(), Bound(SmallLimits().walLimitPages));
  reader.Commit();

  bool backWithin = false;
  for (int n = 0; n < 400 && !backWithin; ++n) {
    Write(writer);
    backWithin = LogBytes() <= Bound(SmallLimits().walLimitPages);
  }
  EXPECT_TRUE(backWithin) << LogBytes() << " bytes in the log";
}

// A checkpoint over a folder that cannot be written is counted, and the
// checkpoints resume once it can, without a restart of the checkpointer.
TEST_F(SqliteCheckpointerTest, CheckpointsResumeOnceAReadOnlyFolderCanBeWrittenAgain) {
  std::string why;
  auto folder = SmallFolder::Mount(32, why);
  if (!folder) GTEST_SKIP() << why;
  const std::string file = folder->path() + "/backend.sqlite3";
  Fill(file);
  auto limits = SmallLimits();
  limits.checkpointPages = 1 << 30;
  limits.walLimitPages = 64;
  SqliteCheckpointer checkpointer(file, limits);
  // Remounting read-only needs every file closed: no commit may wake the
  // checkpointer (it would keep its connection open) before the folder is read-only.
  ASSERT_TRUE(folder->SetReadOnly(true));
  checkpointer.Control().committed(limits.walLimitPages);
  EXPECT_TRUE(Eventually([&] { return MetricOf(checkpointer, "duel_store_checkpoint_failures_total") > 0; }));
  EXPECT_EQ(MetricOf(checkpointer, "duel_store_checkpoints_total{mode=\"restart\"}"), 0u);

  // The failed connection is closed, so the folder can be remounted.
  ASSERT_TRUE(folder->SetReadOnly(false));
  const std::uint64_t failures = MetricOf(checkpointer, "duel_store_checkpoint_failures_total");
  SqliteConnection writer(file, 2s, checkpointer.Control());
  for (int n = 0; n < 20; ++n) Write(writer);
  EXPECT_TRUE(Eventually([&] { return MetricOf(checkpointer, "duel_store_checkpoints_total{mode=\"restart\"}") > 0; }));
  EXPECT_EQ(MetricOf(checkpointer, "duel_store_checkpoint_failures_total"), failures);
}

// With nobody to checkpoint it, the log keeps every commit: commits of a
// connection that hands its checkpoints on never make one themselves.
TEST_F(SqliteCheckpointerTest, CommitsLeaveTheCheckpointsToTheCheckpointer) {
  int reported = 0;
  server::WalControl control;
  control.committed = [&](int pages) { reported = pages; };
  SqliteConnection writer(path(), 2s, control);
  for (int n = 0; n < 150; ++n) Write(writer);
  // SQLite's own would have started the log over past 1,000 pages.
  EXPECT_GT(reported, 2000);
  EXPECT_GE(LogBytes(), static_cast<std::uintmax_t>(reported) * 4096);
}

}  // namespace
}  // namespace server_test
