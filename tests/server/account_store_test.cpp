/*
 * Drives AccountStore directly on a database connection, with no server process between, and
 * checks logins, sessions, display names, statistic reports and witnessed matches. The fixture
 * gives each test a migrated store of its own in db_, so short device names such as "a" can be
 * reused. Times are passed in as numbers counted from kStart, which lets a test stand exactly on
 * an expiry without waiting. Outcomes are read back through the store's methods or with SQL on the
 * same connection.
 */
#include "server/account_store.h"

#include <limits>

#include "server/api_error.h"
#include "server/backend_fixture.h"
#include "server/session_tokens.h"

namespace server_test {
namespace {

using server::AccountStore;
using server::ApiError;
using AccountStoreTest = StoreTest;

constexpr std::int64_t kStart = 1'700'000'000;
constexpr std::int64_t kSessionSeconds = 100;

TEST_P(AccountStoreTest, LoginCreatesOnlyWhenAskedAndFindsTheSameAccountLater) {
  AccountStore store(Policies(), kSessionSeconds);
  // Has to come first: once the creating login below has run, the same call finds an account and
  // no longer throws.
  EXPECT_THROW(store.Login(*db_, "device", false, kStart), ApiError);
  auto first = store.Login(*db_, "device", true, kStart);
  EXPECT_TRUE(first.newlyCreated);
  EXPECT_FALSE(first.displayName);
  auto again = store.Login(*db_, "device", false, kStart + 1);
  EXPECT_FALSE(again.newlyCreated);
  EXPECT_EQ(again.account, first.account);
  EXPECT_EQ(again.publicId, first.publicId);
  EXPECT_NE(again.sessionToken, first.sessionToken);
  // Identifiers are compared exactly.
  for (const char* other : {"Device", "device ", "devic"}) {
    SCOPED_TRACE(other);
    auto different = store.Login(*db_, other, true, kStart);
    EXPECT_TRUE(different.newlyCreated);
    EXPECT_NE(different.account, first.account);
  }
}

TEST_P(AccountStoreTest, ASessionEndsExactlyAtItsExpiryRememberedOrReadBack) {
  AccountStore store(Policies(), kSessionSeconds);
  auto login = store.Login(*db_, "device", true, kStart);
  const std::int64_t expiry = kStart + kSessionSeconds;
  // Read from the store, then remembered by this copy.
  auto fromStore = store.Authenticate(*db_, login.sessionToken, expiry - 1);
  ASSERT_TRUE(fromStore);
  EXPECT_EQ(fromStore->account, login.account);
  EXPECT_EQ(fromStore->publicId, login.publicId);
  bool known = false;
  // Takes no connection, so the answer can come only from what this copy remembers. `known`
  // reports whether it holds the token, which an empty result alone does not show.
  EXPECT_TRUE(store.Remembered(login.sessionToken, expiry - 1, known));
  EXPECT_TRUE(known);
  EXPECT_FALSE(store.Remembered(login.sessionToken, expiry, known));
  EXPECT_FALSE(store.Authenticate(*db_, login.sessionToken, expiry));
  // A restarted copy remembers nothing and reads the same expiry back.
  AccountStore restarted(Policies(), kSessionSeconds);
  EXPECT_FALSE(restarted.Remembered(login.sessionToken, expiry - 1, known));
  EXPECT_FALSE(known);
  EXPECT_FALSE(restarted.Authenticate(*db_, login.sessionToken, expiry));
  // Succeeds after refusals at the expiry itself, so a refused read leaves the stored session in
  // place.
  EXPECT_TRUE(restarted.Authenticate(*db_, login.sessionToken, expiry - 1));
  // Unknown tokens and the stored hash itself are nobody's session.
  EXPECT_FALSE(restarted.Authenticate(*db_, std::string(64, 'a'), kStart));
  EXPECT_FALSE(restarted.Authenticate(*db_, server::HashSessionToken(login.sessionToken), kStart));
}

TEST_P(AccountStoreTest, ALoginDropsOnlyTheDevicesExpiredSessions) {
  AccountStore store(Policies(), kSessionSeconds);
  auto a = store.Login(*db_, "a", true, kStart);
  auto b = store.Login(*db_, "b", true, kStart);
  store.Login(*db_, "a", false, kStart + 50);
  // As the committers run it: sent together, answered at the commit.
  db_->DeferWrites(true);
  // Lives outside the lambda because, with writes deferred, it is filled at the commit, after the
  // lambda has returned.
  server::LoginOutcome late;
  // At kStart + 100 the first session of a, which ends at that very second, counts as expired and
  // goes, while the one from kStart + 50 lives until kStart + 150. The new one ends at kStart +
  // 200. The session of b has expired too but stays, since another device logged in.
  server::InTransaction(*db_, true, [&] { store.Login(*db_, "a", false, kStart + kSessionSeconds, late); });
  db_->DeferWrites(false);
  std::vector<std::pair<std::int64_t, std::int64_t>> left;
  for (const auto& row : db_->Query("SELECT account_id, expires_at FROM sessions ORDER BY account_id, expires_at"))
    left.emplace_back(row.Int(0), row.Int(1));
  const std::vector<std::pair<std::int64_t, std::int64_t>> expected = {
      {a.account, kStart + 50 + kSessionSeconds},
      {a.account, kStart + 2 * kSessionSeconds},
      {b.account, kStart + kSessionSeconds},
  };
  EXPECT_EQ(left, expected);
  // pg_prepared_statements lists the statements of the current connection, so it is asked on db_,
  // which ran the login. The pattern travels as a parameter, which keeps it out of this query's
  // own text and so from matching itself.
  if (db_->Dialect() == server::SqlDialect::kPostgres) {
    // A plan kept from when the table was near empty would scan every
    // session at each login once it has grown.
    EXPECT_FALSE(
        db_->QueryOne("SELECT 1 FROM pg_prepared_statements WHERE statement LIKE $1", {"%DELETE FROM sessions%"}));
  }
}

TEST_P(AccountStoreTest, NamesAreUniqueIgnoringCaseAndReadBack) {
  AccountStore store(Policies(), kSessionSeconds);
  auto a = store.Login(*db_, "a", true, kStart);
  auto b = store.Login(*db_, "b", true, kStart);
  store.SetDisplayName(*db_, a.account, "Kenji");
  try {
    store.SetDisplayName(*db_, b.account, "kENJI");
    ADD_FAILURE() << "a name held by another player was given";
  } catch (const ApiError& e) {
    EXPECT_EQ(e.name(), "NameNotAvailable");
  }
  EXPECT_EQ(store.DisplayNameOf(*db_, a.account), "Kenji");
  EXPECT_FALSE(store.DisplayNameOf(*db_, b.account));
  // A player's own name in another case is no conflict, and the new spelling replaces the old.
  store.SetDisplayName(*db_, a.account, "KENJI");
  EXPECT_EQ(store.Login(*db_, "a", false, kStart).displayName, "KENJI");
}

TEST_P(AccountStoreTest, ReportsCombineByPolicyAndAnUnchangedValueKeepsItsMoment) {
  AccountStore store(Policies(), kSessionSeconds);
  auto player = store.Login(*db_, "p", true, kStart);
  auto stored = [&](const std::string& stat) {
    auto row =
        db_->QueryOne("SELECT value, seq FROM scores WHERE stat = $1 AND account_id = $2", {stat, player.account});
    return row ? std::make_pair(row->Int(0), row->Int(1)) : std::make_pair<std::int64_t, std::int64_t>(-1, -1);
  };
  store.UpdateStatistics(*db_, player.account, {{"SHIKATSUwins", 5}, {"T_latest", 5}, {"T_sum", 5}});
  const auto reached = stored("SHIKATSUwins");
  // The policies part here: 3 does not beat the held 5 for SHIKATSUwins, T_latest takes 3 whatever
  // came before, and T_sum goes from 5 to 5 + 2 = 7.
  store.UpdateStatistics(*db_, player.account, {{"T_sum", 2}, {"SHIKATSUwins", 3}, {"T_latest", 3}});
  // Compares seq as well as value, so storing the same 5 again under a new seq would fail.
  EXPECT_EQ(stored("SHIKATSUwins"), reached);
  EXPECT_EQ(stored("T_latest").first, 3);
  EXPECT_EQ(stored("T_sum").first, 7);
}

// The store combines a report with the value it holds, by the statistic's policy.
TEST_P(AccountStoreTest, ReportsCombineInTheStoreAsConfigured) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::string stat;
    // Empty means no earlier report: the first one is stored as it is, so -3 stays -3 instead of
    // losing to 0.
    std::optional<std::int32_t> current;
    std::int32_t reported;
    std::int32_t expected;
  };
  // Sums stop at the 32-bit limits instead of wrapping: kMax + 1 stays 2147483647 and kMin - 1
  // stays -2147483648. Opposite extremes need no limit and give 2147483647 - 2147483648 = -1.
  const Case cases[] = {
      {"SHIKATSUwins", std::nullopt, -3, -3},
      {"SHIKATSUwins", 4, 2, 4},
      {"SHIKATSUwins", 4, 9, 9},
      {"T_latest", 4, 2, 2},
      {"T_latest", std::nullopt, 0, 0},
      {"T_sum", 4, 2, 6},
      {"T_sum", kMax, 1, kMax},
      {"T_sum", kMin, -1, kMin},
      {"T_sum", kMax, kMin, -1},
  };
  AccountStore store(Policies(), kSessionSeconds);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stat + " " + std::to_string(c.reported));
    auto player = store.Login(*db_, "combine-" + std::to_string(n++), true, kStart);
    if (c.current) store.UpdateStatistics(*db_, player.account, {{c.stat, *c.current}});
    store.UpdateStatistics(*db_, player.account, {{c.stat, c.reported}});
    auto row = db_->QueryOne("SELECT value FROM scores WHERE stat = $1 AND account_id = $2", {c.stat, player.account});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Int(0), c.expected);
  }
}

// Each witnessed match adds one win and one loss and carries the streaks on,
// once per match id; a device's earlier report is where the counts go on from.
TEST_P(AccountStoreTest, AWitnessedMatchCountsOnceAndCarriesTheStreaksOn) {
  AccountStore store(Policies(), kSessionSeconds);
  auto a = store.Login(*db_, "a", true, kStart);
  auto b = store.Login(*db_, "b", true, kStart);
  store.UpdateStatistics(*db_, a.account, {{"Online_Lifetime_Wins", 10}, {"Online_Highest_Win_Streak", 1}});
  auto value = [&](const server::LoginOutcome& who, const std::string& stat) {
    auto row = db_->QueryOne("SELECT value FROM scores WHERE stat = $1 AND account_id = $2", {stat, who.account});
    return row ? row->Int(0) : 0;
  };
  struct Step {
    const char* id;
    bool aWins;
    bool applied;
  };
  // The streak best grows past the reported 1 only with the third straight win.
  const Step steps[] = {
      {"m1", true, true}, {"m2", true, true}, {"m1", true, false}, {"m3", false, true}, {"m4", true, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.id);
    const auto& winner = step.aWins ? a : b;
    const auto& loser = step.aWins ? b : a;
    EXPECT_EQ(store.RecordWitnessedMatch(*db_, {step.id, winner.publicId, loser.publicId}, kStart), step.applied);
  }
  // The reported 10 plus m1, m2 and m4; counting the repeated m1 would give 14.
  EXPECT_EQ(value(a, "Online_Lifetime_Wins"), 13);
  EXPECT_EQ(value(a, "Online_Lifetime_Losses"), 1);
  // m1 and m2 make a run of 2, which beats the reported 1. m3 ends it, so m4 starts again at 1.
  EXPECT_EQ(value(a, "Online_Highest_Win_Streak"), 2);
  EXPECT_EQ(value(b, "Online_Lifetime_Wins"), 1);
  EXPECT_EQ(value(b, "Online_Lifetime_Losses"), 3);
  EXPECT_EQ(value(b, "Online_Highest_Win_Streak"), 1);
  // From 1500 each, by Elo: a gains 16 and 15, loses 19, gains 15.
  EXPECT_EQ(value(a, "Online_Rating"), 1527);
  EXPECT_EQ(value(b, "Online_Rating"), 1473);
  // Uses a fresh match id, so the throw comes from the unknown player and not from a repeat.
  EXPECT_THROW(store.RecordWitnessedMatch(*db_, {"m5", a.publicId, "nobody"}, kStart), ApiError);
}

INSTANTIATE_TEST_SUITE_P(Stores, AccountStoreTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
