#include <chrono>
#include <thread>

#include <sqlite3.h>

#include "server/backend_fixture.h"
#include "server/session_tokens.h"

namespace server_test {
namespace {

using SessionTest = BackendTest;

// `token` goes after "Bearer "; a value starting with "Basic " replaces the whole header.
void ExpectRefusedEverywhere(const ApiClient& api, const std::string& token, const std::string& label) {
  SCOPED_TRACE(label);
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
  altered[10] = altered[10] == 'a' ? 'b' : 'a';
  ExpectRefusedEverywhere(api(), "", "no header");
  ExpectRefusedEverywhere(api(), std::string(64, 'f'), "forged");
  ExpectRefusedEverywhere(api(), altered, "altered");
  ExpectRefusedEverywhere(api(), "not-a-token", "malformed");
  ExpectRefusedEverywhere(api(), "Basic " + player.token, "other scheme");
  json entries = Top(player, "SHIKATSUwins", 0, 10);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["value"], 3);
  EXPECT_FALSE(entries[0].contains("displayName"));
}

TEST_P(SessionTest, TheSessionRouteNamesTheAccountAndItsDisplayName) {
  Player player = Login("relay-user");
  Reply before = api().Get("/v1/session", player.token);
  ASSERT_EQ(before.status, 200) << before.text;
  EXPECT_EQ(before.body, json({{"accountId", player.accountId}}));
  SetName(player, "Ronin");
  Reply after = api().Get("/v1/session", player.token);
  EXPECT_EQ(after.body, json({{"accountId", player.accountId}, {"displayName", "Ronin"}}));
}

TEST_P(SessionTest, TokensExpire) {
  // Expiry is kept in whole seconds: a 2-second session is surely alive for
  // the report right after the login, and surely over 3.1 s later.
  StartServer({"--session-seconds", "2", "--logins-per-minute", "0"});
  Player player = Login("short");
  Report(player, "SHIKATSUwins", 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(3100));
  ExpectRefusedEverywhere(api(), player.token, "expired");
  // Also after a restart, when the session is read back from the store.
  RestartServer();
  ExpectRefusedEverywhere(api(), player.token, "expired after restart");
  Player again = Login("short");
  EXPECT_EQ(Around(again, "SHIKATSUwins", 1)[0]["value"], 1);
}

TEST_P(SessionTest, TheStoreKeepsOnlyHashesOfTokens) {
  if (GetParam() != Store::kSqlite) GTEST_SKIP() << "reads the SQLite file directly";
  Player player = Login("hashed");
  StopServer();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DatabaseArg().c_str(), &db), SQLITE_OK);
  std::vector<std::string> stored;
  sqlite3_exec(
      db, "SELECT token_hash FROM sessions",
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
        return 0;
      },
      &stored, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(stored, std::vector<std::string>{server::HashSessionToken(player.token)});
  EXPECT_NE(stored[0], player.token);
}

INSTANTIATE_TEST_SUITE_P(Stores, SessionTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
