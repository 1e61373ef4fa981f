#include "server/leaderboard_cache.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "server/account_store.h"
#include "server/backend_fixture.h"

namespace server_test {
namespace {

using server::AccountStore;
using server::LeaderboardCache;

// A store connection that runs `afterRead` once a statement's rows are all
// read and before the caller goes on: what another loop does while a
// catch-up holds rows it has not applied yet.
class InterleavedConnection : public server::DatabaseConnection {
 public:
  explicit InterleavedConnection(server::DatabaseConnection& inner) : inner_(inner) {}
  server::SqlDialect Dialect() const override { return inner_.Dialect(); }
  void ForEach(const std::string& sql, const std::vector<server::SqlParam>& params,
               const std::function<void(const server::SqlRow&)>& onRow) override {
    inner_.ForEach(sql, params, onRow);
    if (auto then = std::exchange(afterRead, nullptr)) then();
  }
  void Begin(bool write) override { inner_.Begin(write); }
  void Commit() override { inner_.Commit(); }
  void Rollback() override { inner_.Rollback(); }
  bool Usable() const override { return inner_.Usable(); }
  std::function<void()> afterRead;

 private:
  server::DatabaseConnection& inner_;
};

// A store connection whose commit waits until Release: a writer that has
// written and holds its transaction open while later writers go ahead.
class HeldCommitConnection : public server::DatabaseConnection {
 public:
  explicit HeldCommitConnection(server::DatabaseConnection& inner) : inner_(inner) {}
  server::SqlDialect Dialect() const override { return inner_.Dialect(); }
  void ForEach(const std::string& sql, const std::vector<server::SqlParam>& params,
               const std::function<void(const server::SqlRow&)>& onRow) override {
    inner_.ForEach(sql, params, onRow);
  }
  void Begin(bool write) override { inner_.Begin(write); }
  void Commit() override {
    {
      std::unique_lock lock(mutex_);
      holding_ = true;
      changed_.notify_all();
      changed_.wait(lock, [&] { return released_; });
    }
    inner_.Commit();
  }
  void Rollback() override { inner_.Rollback(); }
  bool Usable() const override { return inner_.Usable(); }
  void AwaitHolding() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return holding_; });
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  server::DatabaseConnection& inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool holding_ = false;
  bool released_ = false;
};

struct Shown {
  std::string publicId;
  std::optional<std::string> displayName;
  std::int32_t value;
  bool operator==(const Shown&) const = default;
  friend void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.publicId << " " << s.displayName.value_or("-") << " " << s.value;
  }
};

class LeaderboardCacheTest : public StoreTest {
 protected:
  std::vector<Shown> Top(const std::string& stat, std::int64_t start = 0, std::int64_t max = 100) {
    std::vector<Shown> shown;
    cache.Top(stat, start, max, [&](const LeaderboardCache::EntryView& e) {
      EXPECT_EQ(e.position, start + static_cast<std::int64_t>(shown.size()));
      shown.push_back({e.publicId, e.displayName, e.value});
    });
    return shown;
  }
  server::LoginOutcome NewPlayer(const std::string& id) { return store.Login(*db_, id, true, 0); }

  AccountStore store{Policies(), 3600};
  LeaderboardCache cache{{"SHIKATSUwins", "T_latest"}};
};

TEST_P(LeaderboardCacheTest, CatchUpBringsScoresAndNamesAndWindowsReadThem) {
  auto a = NewPlayer("a");
  auto b = NewPlayer("b");
  auto c = NewPlayer("c");
  store.SetDisplayName(*db_, b.account, "Bee");
  store.UpdateStatistics(*db_, a.account, {{"T_latest", 4}});
  store.UpdateStatistics(*db_, b.account, {{"T_latest", 9}});
  store.UpdateStatistics(*db_, c.account, {{"T_latest", 4}});
  EXPECT_TRUE(Top("T_latest").empty());
  cache.CatchUp(*db_, "T_latest");
  EXPECT_EQ(Top("T_latest"),
            (std::vector<Shown>{{b.publicId, "Bee", 9}, {a.publicId, std::nullopt, 4}, {c.publicId, std::nullopt, 4}}));
  EXPECT_EQ(cache.Size("T_latest"), 3u);
  EXPECT_EQ(cache.Size("SHIKATSUwins"), 0u);
  // A move, a rename: both arrive with the next catch-up.
  store.UpdateStatistics(*db_, c.account, {{"T_latest", 10}});
  store.SetDisplayName(*db_, a.account, "Ay");
  cache.CatchUp(*db_, "T_latest");
  EXPECT_EQ(Top("T_latest", 1, 5), (std::vector<Shown>{{b.publicId, "Bee", 9}, {a.publicId, "Ay", 4}}));
  // Around: the caller's window, and the slot after everyone for a caller without a value.
  std::vector<std::int64_t> positions;
  auto place = cache.Around("T_latest", b.account, 1, [&](const auto& e) { positions.push_back(e.position); });
  EXPECT_TRUE(place.listed);
  EXPECT_EQ(place.position, 1);
  EXPECT_EQ(positions, (std::vector<std::int64_t>{1}));
  auto d = NewPlayer("d");
  positions.clear();
  place = cache.Around("T_latest", d.account, 2, [&](const auto& e) { positions.push_back(e.position); });
  EXPECT_FALSE(place.listed);
  EXPECT_EQ(place.position, 3);
  EXPECT_EQ(positions, (std::vector<std::int64_t>{2}));
}

TEST_P(LeaderboardCacheTest, AStaleCatchUpAppliedLastChangesNothingThatIsNewer) {
  auto p = NewPlayer("p");
  store.UpdateStatistics(*db_, p.account, {{"T_latest", 5}});
  auto other = Connect();
  InterleavedConnection slow(*db_);
  slow.afterRead = [&] {
    store.UpdateStatistics(*other, p.account, {{"T_latest", 9}});
    cache.CatchUp(*other, "T_latest");
  };
  cache.CatchUp(slow, "T_latest");
  EXPECT_EQ(Top("T_latest"), (std::vector<Shown>{{p.publicId, std::nullopt, 9}}));
}

TEST_P(LeaderboardCacheTest, ARenameReadFirstByAnotherStatisticStillReachesANewPlayersFirstScore) {
  auto p = NewPlayer("p");
  store.SetDisplayName(*db_, p.account, "Old");
  store.UpdateStatistics(*db_, p.account, {{"T_latest", 5}});
  auto other = Connect();
  // This catch-up has read the first score with the old name; before it
  // applies them, the player is renamed and the other statistic's catch-up
  // reads the rename, for a player on no board yet.
  InterleavedConnection slow(*db_);
  slow.afterRead = [&] {
    store.SetDisplayName(*other, p.account, "New");
    cache.CatchUp(*other, "SHIKATSUwins");
  };
  cache.CatchUp(slow, "T_latest");
  cache.CatchUp(*db_, "T_latest");
  EXPECT_EQ(Top("T_latest"), (std::vector<Shown>{{p.publicId, "New", 5}}));
}

// Two copies over one store. A writer on the first copy numbers its changes
// and holds its commit; a later writer on the second copy commits first, and
// both copies catch up in between. Where the store serialises writers, the
// later one waits instead and the copies see neither yet. Either way, once
// the first writer commits, its changes must reach both copies: a mark that
// passed them when the later ones became visible would skip them for good.
TEST_P(LeaderboardCacheTest, AChangeCommittedAfterALaterOneStillReachesEveryCopy) {
  auto early = NewPlayer("early");
  auto late = NewPlayer("late");
  auto renamedEarly = NewPlayer("renamed-early");
  auto renamedLate = NewPlayer("renamed-late");
  for (const auto& p : {renamedEarly, renamedLate}) store.UpdateStatistics(*db_, p.account, {{"T_latest", 1}});
  LeaderboardCache second{{"SHIKATSUwins", "T_latest"}};
  AccountStore secondStore{Policies(), 3600};
  for (LeaderboardCache* copy : {&cache, &second}) copy->CatchUp(*db_, "T_latest");

  auto firstConn = Connect();
  HeldCommitConnection held(*firstConn);
  std::thread first([&] {
    server::InTransaction(held, true, [&] {
      store.UpdateStatistics(held, early.account, {{"T_latest", 7}});
      store.SetDisplayName(held, renamedEarly.account, "Early");
    });
  });
  held.AwaitHolding();
  auto secondConn = Connect();
  auto later = std::async(std::launch::async, [&] {
    server::InTransaction(*secondConn, true, [&] {
      secondStore.UpdateStatistics(*secondConn, late.account, {{"T_latest", 7}});
      secondStore.SetDisplayName(*secondConn, renamedLate.account, "Late");
    });
  });
  // A store that serialises writers keeps the later one waiting: go on
  // without it after a while.
  const bool laterCommitted = later.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
  if (laterCommitted) later.get();
  auto reader = Connect();
  for (LeaderboardCache* copy : {&cache, &second}) copy->CatchUp(*reader, "T_latest");
  if (laterCommitted && GetParam() == Store::kPostgres) {
    EXPECT_EQ(Top("T_latest").front(), (Shown{late.publicId, std::nullopt, 7}));
  }
  held.Release();
  first.join();
  if (!laterCommitted) later.get();

  // The first writer numbered its change first: it reached 7 first.
  const std::vector<Shown> expected = {{early.publicId, std::nullopt, 7},
                                       {late.publicId, std::nullopt, 7},
                                       {renamedEarly.publicId, "Early", 1},
                                       {renamedLate.publicId, "Late", 1}};
  for (LeaderboardCache* copy : {&cache, &second}) {
    copy->CatchUp(*reader, "T_latest");
    std::vector<Shown> shown;
    copy->Top("T_latest", 0, 10, [&](const auto& e) { shown.push_back({e.publicId, e.displayName, e.value}); });
    EXPECT_EQ(shown, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardCacheTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
