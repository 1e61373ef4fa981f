#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "server/api_error.h"
#include "server/backend_fixture.h"
#include "server/group_commit.h"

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

using server::DatabaseConnection;
using server::DatabaseError;
using GroupRunTest = StoreTest;

// Runs `works` as one group of one committer, in order, and returns each
// one's outcome: a first write holds the committer until all are queued.
std::vector<std::exception_ptr> RunAsOneGroup(FreshStore& store, std::vector<server::GroupCommitter::Work> works) {
  server::ConnectionPool pool([&store] { return store.Connect(); }, 2, std::chrono::seconds(5));
  server::GroupCommitter committer(pool, 1, 256, nullptr);
  std::atomic<bool> holding{false};
  std::atomic<bool> release{false};
  committer.Submit(
      0,
      [&](DatabaseConnection&) {
        holding = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      },
      [](std::exception_ptr) {});
  while (!holding) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::vector<std::exception_ptr> outcomes(works.size());
  std::atomic<std::size_t> done{0};
  for (std::size_t i = 0; i < works.size(); ++i) {
    committer.Submit(0, works[i], [&outcomes, &done, i](std::exception_ptr outcome) {
      outcomes[i] = outcome;
      ++done;
    });
  }
  release = true;
  committer.Stop();
  EXPECT_EQ(done, works.size());
  return outcomes;
}

server::GroupCommitter::Work Insert(const std::string& name) {
  return [name](DatabaseConnection& db) {
    db.Exec("INSERT INTO accounts (public_id, custom_id, created_at) VALUES ($1, $1, 0)", {name});
  };
}

server::GroupCommitter::Work InsertThenFail(const std::string& name, const DatabaseError& failure) {
  return [name, failure](DatabaseConnection& db) {
    Insert(name)(db);
    throw failure;
  };
}

// A refused write among others makes the group run with a savepoint per
// write. Another write there that fails with a store error of its own (no
// fault of the store: here a duplicate) is rolled back to its savepoint, and
// the rest commits.
TEST_P(GroupRunTest, AStoreRefusalInAGroupOfSavepointsIsUndoneAlone) {
  const auto outcomes = RunAsOneGroup(*store_, {[](DatabaseConnection& db) {
                                                  Insert("refused")(db);
                                                  throw server::ApiError::NameNotAvailable();
                                                },
                                                [](DatabaseConnection& db) {
                                                  Insert("before-the-duplicate")(db);
                                                  Insert("duplicate")(db);
                                                  Insert("duplicate")(db);
                                                },
                                                Insert("kept")});
  ASSERT_EQ(outcomes.size(), 3u);
  ASSERT_TRUE(outcomes[0] && outcomes[1]);
  EXPECT_THROW(std::rethrow_exception(outcomes[0]), server::ApiError);
  try {
    std::rethrow_exception(outcomes[1]);
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.uniqueViolation()) << e.what();
  } catch (...) {
    ADD_FAILURE() << "the duplicate's outcome is not its store error";
  }
  EXPECT_FALSE(outcomes[2]);
  std::vector<std::string> stored;
  for (const auto& row : db_->Query("SELECT public_id FROM accounts ORDER BY public_id")) stored.push_back(row.Text(0));
  EXPECT_EQ(stored, std::vector<std::string>{"kept"});
}

// A store failure (the disk, the network) in that group leaves the whole
// transaction in doubt: none of it commits and every write is told so.
TEST_P(GroupRunTest, AStoreFailureInAGroupOfSavepointsFailsTheWholeGroup) {
  const DatabaseError full("the disk is full", false, server::StoreFault::kDiskFull);
  const auto outcomes = RunAsOneGroup(*store_, {InsertThenFail("refused", DatabaseError("a refusal", false)),
                                                Insert("would-be-kept"), InsertThenFail("failing", full)});
  for (const auto& outcome : outcomes) {
    if (!outcome) {
      ADD_FAILURE() << "a write of the failed group was told it is durable";
      continue;
    }
    try {
      std::rethrow_exception(outcome);
    } catch (const DatabaseError& e) {
      EXPECT_EQ(e.fault(), server::StoreFault::kDiskFull) << e.what();
    } catch (...) {
      ADD_FAILURE() << "a write of the failed group was not told of the failure";
    }
  }
  EXPECT_TRUE(db_->Query("SELECT public_id FROM accounts").empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, GroupRunTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
