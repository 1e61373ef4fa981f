/*
 * Logs devices in over HTTP and checks which account, session and profile come back, along with
 * the login limit, the plain-text endpoints and the exit on SIGTERM. Some cases restart the server
 * with the test's own arguments, and what they expect afterwards has to come from the store. The
 * race at the end also opens libpq connections straight to PostgreSQL, to hold a competing insert
 * open at the right moment; it has a suite name of its own so that it can run on that store alone.
 */
#include <libpq-fe.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "server/backend_fixture.h"
#include "server/raw_connection.h"

namespace server_test {
namespace {

namespace net = boost::asio;
using LoginTest = BackendTest;

TEST_P(LoginTest, FirstLoginCreatesTheAccountAndLaterOnesFindIt) {
  Player first = Login("device-1");
  EXPECT_TRUE(first.newlyCreated);
  EXPECT_EQ(first.token.size(), 64u);
  ASSERT_TRUE(first.login.contains("profile"));
  EXPECT_FALSE(first.login["profile"].contains("displayName"));

  Player again = Login("device-1");
  EXPECT_FALSE(again.newlyCreated);
  EXPECT_EQ(again.accountId, first.accountId);
  // Each login opens a new session, so the account matches while the token differs.
  EXPECT_NE(again.token, first.token);

  Player other = Login("device-2");
  EXPECT_TRUE(other.newlyCreated);
  EXPECT_NE(other.accountId, first.accountId);

  // Both sessions of the first account stay usable.
  for (const auto* player : {&first, &again}) {
    EXPECT_EQ(api().Get("/v1/leaderboards/SHIKATSUwins?max=10", player->token).status, 200);
  }
}

TEST_P(LoginTest, WithoutCreateAccountAnUnknownDeviceIsRefused) {
  Reply refused = api().Post("/v1/login", {{"customId", "nobody"}, {"createAccount", false}});
  EXPECT_EQ(refused.status, 404);
  EXPECT_EQ(refused.ErrorName(), "AccountNotFound");
  // A new account here shows that the refused login left none behind.
  Player created = Login("nobody");
  EXPECT_TRUE(created.newlyCreated);
  // createAccount may be left out once the device is known.
  Reply found = api().Post("/v1/login", {{"customId", "nobody"}});
  EXPECT_EQ(found.status, 200);
  EXPECT_EQ(found.body["accountId"], created.accountId);
}

TEST_P(LoginTest, ProfileIsSentOnlyWhenAskedAndCarriesTheName) {
  Player player = Login("device-p");
  SetName(player, "Hitori");
  // Posted by hand because the Login helper's reply carries a profile, and this request must not
  // ask for one.
  Reply plain = api().Post("/v1/login", {{"customId", "device-p"}, {"createAccount", true}});
  ASSERT_EQ(plain.status, 200);
  EXPECT_FALSE(plain.body.contains("profile"));
  Player withProfile = Login("device-p");
  EXPECT_EQ(withProfile.login["profile"]["displayName"], "Hitori");
}

TEST_P(LoginTest, SessionsSurviveARestart) {
  Player player = Login("device-r");
  Report(player, "SHIKATSUwins", 4);
  RestartServer();
  // The token dates from before the restart, so both the session and the reported value must have
  // outlived the old process.
  json entries = Around(player, "SHIKATSUwins", 10);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["value"], 4);
}

TEST_P(LoginTest, LoginsAreLimitedPerAddress) {
  StartServer({"--logins-per-minute", "3"});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(api().Post("/v1/login", {{"customId", "d" + std::to_string(i)}, {"createAccount", true}}).status, 200);
  }
  // d9 is used nowhere earlier, so the last check can tell whether this refused login made an
  // account.
  Reply limited = api().Post("/v1/login", {{"customId", "d9"}, {"createAccount", true}});
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.ErrorName(), "TooManyRequests");
  // Other addresses have buckets of their own: a busy address locks out no one else.
  net::io_context io;
  for (const char* address : {"127.0.0.2", "127.0.0.3"}) {
    SCOPED_TRACE(address);
    // The third argument picks the loopback address the connection comes from. Both use one
    // customId: the first login creates the account, the second finds it, and either way the
    // answer is 200.
    RawConnection other(io, server_->port(), address);
    other.Write(PostRequest("/v1/login", R"({"customId": "elsewhere", "createAccount": true})"));
    EXPECT_EQ(other.Read().result_int(), 200);
  }
  // The refused login created nothing.
  StartServer({"--logins-per-minute", "0"});
  // With the limit set to 0 this login gets as far as the account lookup: 404 and not 429. Had d9
  // been created, it would be 200.
  EXPECT_EQ(api().Post("/v1/login", {{"customId", "d9"}}).status, 404);
}

TEST_P(LoginTest, HealthAndMetricsArePlainText) {
  Login("device-m");
  Reply health = api().Get("/healthz");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.text, "ok\n");
  Reply metrics = api().Get("/metrics");
  EXPECT_EQ(metrics.status, 200);
  EXPECT_NE(metrics.text.find("duel_http_requests_total{route=\"login\",status=\"200\"} 1"), std::string::npos)
      << metrics.text;
  // A statistic nobody holds is still listed, with 0.
  EXPECT_NE(metrics.text.find("duel_leaderboard_players{statistic=\"SHIKATSUwins\"} 0"), std::string::npos);
}

TEST_P(LoginTest, StopsCleanlyOnSigterm) {
  Login("device-s");
  int status = server_->Stop(SIGTERM);
  // Stop hands back a wait status. The exit code means something only if the process exited by
  // itself and was not killed by the signal.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, LoginTest, DUEL_ALL_STORES);

using FirstLoginRaceTest = BackendTest;

// The first value of `sql` on `conn`, or the error.
std::string Value(PGconn* conn, const std::string& sql) {
  PGresult* result = PQexec(conn, sql.c_str());
  // A statement that returns no rows gives an empty string, as does a successful command, so
  // callers compare with "" to check for success.
  std::string value = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0)
                      : PQresultStatus(result) == PGRES_COMMAND_OK                       ? ""
                                                                                         : PQresultErrorMessage(result);
  // PQgetvalue points into the result, so the text has to be copied into `value` before this frees
  // it.
  PQclear(result);
  return value;
}

// Two first logins of one device through two copies: the other copy's
// insert of the account is held open here, so this copy's login reads no
// account, waits for that insert, and then cannot see it. Its group is run
// again as a whole, which finds the account.
TEST_P(FirstLoginRaceTest, AFirstLoginThatLostTheInsertToAnotherIsRunAgainAndFindsTheAccount) {
  // Called only for its effect: the accounts table has to exist before the INSERT below.
  api();
  PGconn* other = PQconnectdb(DatabaseArg().c_str());
  // A second connection does the polling, because pg_stat_activity keeps one snapshot for a whole
  // transaction and `other` has one open.
  PGconn* watch = PQconnectdb(DatabaseArg().c_str());
  ASSERT_EQ(PQstatus(other), CONNECTION_OK);
  ASSERT_EQ(PQstatus(watch), CONNECTION_OK);
  ASSERT_EQ(Value(other, "BEGIN"), "");
  ASSERT_EQ(Value(other,
                  "INSERT INTO accounts (public_id, custom_id, created_at) VALUES ('made-by-the-other', "
                  "'raced-device', 0)"),
            "");
  const std::string otherPid = Value(other, "SELECT pg_backend_pid()");
  Reply reply;
  // The request blocks until the COMMIT below, so it needs its own thread; `reply` is read only
  // after the join.
  std::thread login([&] { reply = api().Post("/v1/login", {{"customId", "raced-device"}, {"createAccount", true}}); });
  // Until the server's insert waits on the other one.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool waiting = false;
  while (!waiting && std::chrono::steady_clock::now() < deadline) {
    // Asks whether exactly one backend is blocked by the connection that holds the insert.
    // Committing before that could let the login simply read the account, and the rerun would go
    // untested.
    waiting = Value(watch,
                    "SELECT count(*) FROM pg_stat_activity WHERE " + otherPid + " = ANY(pg_blocking_pids(pid))") == "1";
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // EXPECT and not ASSERT: returning here would destroy a thread that is still joinable, which
  // ends the whole process.
  EXPECT_TRUE(waiting);
  // This must come before the join, since the login waits for this transaction to end.
  EXPECT_EQ(Value(other, "COMMIT"), "");
  login.join();
  PQfinish(other);
  PQfinish(watch);
  ASSERT_EQ(reply.status, 200) << reply.text;
  // The id written by hand above shows that the login found the other copy's row.
  EXPECT_EQ(reply.body["accountId"], "made-by-the-other");
  EXPECT_FALSE(reply.body["newlyCreated"].get<bool>());
  // The rerun must also leave a working session, tied to the account that won.
  Reply session = api().Get("/v1/session", reply.body.value("sessionToken", ""));
  EXPECT_EQ(session.body.value("accountId", ""), "made-by-the-other") << session.text;
}

// On SQLite one writer at a time holds the store: no login waits unseen.
INSTANTIATE_TEST_SUITE_P(Stores, FirstLoginRaceTest, testing::Values(Store::kPostgres), StoreName);

}  // namespace
}  // namespace server_test
