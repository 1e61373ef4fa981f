/*
 * Tests session tokens from login to expiry, over each configured store. The refusal tests send
 * bad tokens to five routes and then look at the victim's data to see that nothing changed. The
 * expiry test runs the server inside the test process, so that a hand-set clock can replace real
 * waiting and a second server can be opened over the same store. The last test reads the SQLite
 * file itself to compare what is stored with the token the client holds.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <sqlite3.h>

#include "server/backend_fixture.h"
#include "server/backend_server.h"
#include "server/server_options.h"
#include "server/session_tokens.h"

namespace server_test {
namespace {

using SessionTest = BackendTest;

// `token` goes after "Bearer "; a value holding a space ("Basic ...") is the whole header.
void ExpectRefusedEverywhere(const ApiClient& api, const std::string& token, const std::string& label) {
  SCOPED_TRACE(label);
  // Two writes and three reads, all sent before any reply is checked. The value 99 is higher than
  // what the victim reports, so an accepted write would show on the board.
  std::vector<Reply> replies = {
      api.Post("/v1/display-name", {{"displayName", "Intruder"}}, token),
      api.Post("/v1/statistics", {{"statistics", {{{"name", "SHIKATSUwins"}, {"value", 99}}}}}, token),
      api.Get("/v1/leaderboards/SHIKATSUwins", token),
      api.Get("/v1/leaderboards/SHIKATSUwins/around-me", token),
      api.Get("/v1/session", token),
  };
  for (const auto& reply : replies) {
    EXPECT_EQ(reply.status, 401) << reply.text;
    EXPECT_EQ(reply.ErrorName(), "NotAuthenticated");
  }
}

TEST_P(SessionTest, MissingForgedOrAlteredTokensAreRefused) {
  Player player = Login("victim");
  Report(player, "SHIKATSUwins", 3);
  std::string altered = player.token;
  // Changes one character and keeps the length. The choice between 'a' and 'b' makes sure that the
  // new character differs from the old one.
  altered[10] = altered[10] == 'a' ? 'b' : 'a';
  ExpectRefusedEverywhere(api(), "", "no header");
  ExpectRefusedEverywhere(api(), std::string(64, 'f'), "forged");
  ExpectRefusedEverywhere(api(), altered, "altered");
  ExpectRefusedEverywhere(api(), "not-a-token", "malformed");
  ExpectRefusedEverywhere(api(), "Basic " + player.token, "other scheme");
  // "Bearex " is as long as "Bearer ", so a server that skipped seven characters without comparing
  // them would find a valid token here.
  ExpectRefusedEverywhere(api(), "Bearex " + player.token, "other scheme of the same length");
  ExpectRefusedEverywhere(api(), "Bearer  " + player.token, "two spaces");
  // The refused requests left no trace: the value is still 3, not 99, and no display name was set.
  json entries = Top(player, "SHIKATSUwins", 0, 10);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["value"], 3);
  EXPECT_FALSE(entries[0].contains("displayName"));
}

TEST_P(SessionTest, TheSessionRouteNamesTheAccountAndItsDisplayName) {
  Player player = Login("relay-user");
  Reply before = api().Get("/v1/session", player.token);
  ASSERT_EQ(before.status, 200) << before.text;
  // The whole body is compared, so before a name is set the displayName key must be absent, not
  // empty or null.
  EXPECT_EQ(before.body, json({{"accountId", player.accountId}}));
  SetName(player, "Ronin");
  Reply after = api().Get("/v1/session", player.token);
  EXPECT_EQ(after.body, json({{"accountId", player.accountId}, {"displayName", "Ronin"}}));
}

// A clock the test sets by hand.
class ManualClock : public server::Clock {
 public:
  std::int64_t NowSeconds() const override { return seconds.load(); }
  // Derived from the same counter as NowSeconds, so both clocks move together when the test sets
  // the time.
  std::chrono::steady_clock::time_point Steady() const override {
    return std::chrono::steady_clock::time_point(std::chrono::seconds(seconds.load()));
  }
  // Atomic because the test thread sets it while the server's threads may read it.
  std::atomic<std::int64_t> seconds{1'700'000'000};
};

// The service in this process, over the test's store, reading `clock`.
class InProcessServer {
 public:
  // Members are initialized in the order they are declared: the server is built, Bind supplies
  // what the client needs to reach it, and only then does the thread enter Run. Port 0 lets the
  // system pick a free port.
  InProcessServer(const std::string& database, const server::Clock& clock)
      : server_(server::ParseServerOptions({"--database", database, "--listen", "127.0.0.1:0", "--threads", "2",
                                            "--session-seconds", "100", "--logins-per-minute", "0"}),
                clock),
        api_(server_.Bind()),
        serving_([this] { server_.Run(); }) {}
  ~InProcessServer() {
    // Stop comes first so that Run can return; join then waits for it before the members that the
    // thread uses are destroyed.
    server_.Stop();
    serving_.join();
  }
  const ApiClient& api() const { return api_; }

 private:
  server::BackendServer server_;
  ApiClient api_;
  std::thread serving_;
};

TEST_P(SessionTest, TokensExpireExactlyAtTheirTimeAlsoAfterARestart) {
  ManualClock clock;
  const std::int64_t start = clock.seconds;
  std::string token;
  {
    // The inner scope ends this server before the second one opens the same store.
    InProcessServer first(DatabaseArg(), clock);
    Reply login = first.api().Post("/v1/login", {{"customId", "clocked"}, {"createAccount", true}});
    ASSERT_EQ(login.status, 200) << login.text;
    token = login.body["sessionToken"];
    // Sessions last 100 seconds here: at start + 99 the token still works, at start + 100 it is
    // refused.
    clock.seconds = start + 99;
    Reply report =
        first.api().Post("/v1/statistics", {{"statistics", {{{"name", "SHIKATSUwins"}, {"value", 1}}}}}, token);
    EXPECT_EQ(report.status, 200) << report.text;
    // This copy remembers the session now, and still ends it on time.
    clock.seconds = start + 100;
    ExpectRefusedEverywhere(first.api(), token, "at expiry");
  }
  // After a restart the session is read back from the store.
  InProcessServer second(DatabaseArg(), clock);
  ExpectRefusedEverywhere(second.api(), token, "at expiry after a restart");
  // Turning the clock back makes the same token valid again, so the refusal came from the time
  // alone and the session was still in the store.
  clock.seconds = start + 99;
  EXPECT_EQ(second.api().Get("/v1/leaderboards/SHIKATSUwins/around-me", token).body["entries"][0]["value"], 1);
}

TEST_P(SessionTest, TheStoreKeepsOnlyHashesOfTokens) {
  if (GetParam() != Store::kSqlite) GTEST_SKIP() << "reads the SQLite file directly";
  Player player = Login("hashed");
  StopServer();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DatabaseArg().c_str(), &db), SQLITE_OK);
  std::vector<std::string> stored;
  // The callback runs once per row and appends its single column; returning 0 tells SQLite to go
  // on.
  sqlite3_exec(
      db, "SELECT token_hash FROM sessions",
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
        return 0;
      },
      &stored, nullptr);
  sqlite3_close(db);
  // Comparing whole vectors also checks that the one login left exactly one session row.
  EXPECT_EQ(stored, std::vector<std::string>{server::HashSessionToken(player.token)});
  EXPECT_NE(stored[0], player.token);
}

INSTANTIATE_TEST_SUITE_P(Stores, SessionTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
