/*
 * Gives each test an isolated database and the means to reach it, either over HTTP through a
 * server process or by a direct connection. SetUp creates the FreshStore; the first call of api()
 * starts the server over it, and Login returns a Player whose token the other helpers send along.
 * Replies are turned into plain values, so a test can check refusals and broken connections like
 * any other outcome. Teardown runs the other way: whatever uses the database goes before the
 * database itself is removed.
 */
#include "server/backend_fixture.h"

#include <httplib.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "server/postgres_connection.h"
#include "server/schema.h"
#include "server/server_options.h"
#include "server/sqlite_connection.h"

namespace server_test {
namespace {

// An empty token sends no Authorization header at all, which is how a test makes an
// unauthenticated call.
httplib::Headers AuthHeaders(const std::string& token) {
  httplib::Headers headers;
  // A value that already names a scheme ("Basic ...") is sent as it is.
  if (token.find(' ') != std::string::npos) {
    headers.emplace("Authorization", token);
  } else if (!token.empty()) {
    headers.emplace("Authorization", "Bearer " + token);
  }
  return headers;
}

// A status of -1 means that no HTTP response arrived, which no real status can be confused with. A
// body that is not JSON does not throw: `body` becomes a discarded value, and `text` still holds
// what was received.
Reply ToReply(const httplib::Result& result) {
  Reply reply;
  if (!result) {
    reply.status = -1;
    return reply;
  }
  reply.status = result->status;
  reply.text = result->body;
  reply.retryAfter = result->get_header_value("Retry-After");
  reply.body = json::parse(result->body, nullptr, false);
  return reply;
}

// For statements that return no rows: PGRES_COMMAND_OK is the one accepted result, so a SELECT
// would be reported as a failure.
void RunOnPostgres(const std::string& url, const std::string& sql) {
  PGconn* conn = PQconnectdb(url.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    // The text belongs to the connection and must be copied before PQfinish frees it. A connection
    // that failed to open needs PQfinish too.
    std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error("cannot reach the test PostgreSQL: " + message);
  }
  PGresult* result = PQexec(conn, sql.c_str());
  bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
  std::string message = PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(conn);
  if (!ok) throw std::runtime_error(sql + ": " + message);
}

// Appends a query parameter: "?" starts the list when the URL has none, "&" continues one that is
// there.
std::string WithOption(const std::string& url, const std::string& option) {
  return url + (url.find('?') == std::string::npos ? "?" : "&") + option;
}

}  // namespace

std::string StoreName(const testing::TestParamInfo<Store>& info) {
  return info.param == Store::kSqlite ? "Sqlite" : "Postgres";
}

Reply ApiClient::Post(const std::string& path, const json& body, const std::string& token) const {
  return PostRaw(path, body.dump(), token);
}

// Sends the body as given, so a test can post malformed JSON, which Post cannot produce. The
// client lives for this one call, so no connection is carried over to the next, even across a
// server restart.
Reply ApiClient::PostRaw(const std::string& path, const std::string& body, const std::string& token) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(readTimeout_);
  client.set_tcp_nodelay(true);
  return ToReply(client.Post(path.c_str(), AuthHeaders(token), body, "application/json"));
}

Reply ApiClient::Get(const std::string& path, const std::string& token) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_read_timeout(readTimeout_);
  client.set_tcp_nodelay(true);
  return ToReply(client.Get(path.c_str(), AuthHeaders(token)));
}

std::vector<std::string> BackendTest::DefaultArgs() {
  return {"--statistic", "T_latest=latest", "--statistic", "T_sum=sum", "--logins-per-minute", "0", "--threads", "4"};
}

FreshStore::FreshStore(Store store) {
  static std::atomic<int> counter{0};
  std::random_device random;
  // The process id separates test programs running side by side, the counter separates stores
  // within one program, and the random number avoids leftovers of an earlier process that had the
  // same id.
  std::string unique = std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(random());
  if (store == Store::kPostgres) {
    const char* url = std::getenv("DUEL_TEST_POSTGRES");
    // Leaves database_ empty, which makes available() false and the test skip. The other names
    // stay empty as well, so the destructor has nothing to remove.
    if (!url || !*url) return;
    pgSchema_ = "t_" + unique;
    RunOnPostgres(url, "CREATE SCHEMA " + pgSchema_);
    // "%3D" is an encoded "=", as the setting is itself the value of a URL parameter. A connection
    // opened with this URL, by the server or by a test, then finds and creates its unqualified
    // tables in the schema.
    database_ = WithOption(url, "options=-csearch_path%3D" + pgSchema_);
  } else {
    // A directory rather than a bare file, because SQLite may put journal files beside the
    // database and they have to be removed with it.
    dir_ = (std::filesystem::temp_directory_path() / ("duel-backend-test-" + unique)).string();
    std::filesystem::create_directories(dir_);
    database_ = dir_ + "/backend.sqlite3";
  }
}

// Nothing may escape from here, since an exception leaving a destructor ends the whole test
// program. A failed cleanup is therefore ignored, and remove_all is given an error code so that it
// does not throw.
FreshStore::~FreshStore() {
  if (!pgSchema_.empty()) {
    try {
      RunOnPostgres(std::getenv("DUEL_TEST_POSTGRES"), "DROP SCHEMA " + pgSchema_ + " CASCADE");
    } catch (const std::exception&) {}
  }
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

std::unique_ptr<server::DatabaseConnection> FreshStore::Connect() const {
  // A test's own connection waits as long as a server's does by default.
  const std::chrono::milliseconds timeout(server::ServerOptions{}.storeTimeoutMs);
  if (server::IsPostgresUrl(database_))
    return std::make_unique<server::PostgresConnection>(database_, timeout, timeout);
  return std::make_unique<server::SqliteConnection>(database_, timeout);
}

void BackendTest::SetUp() {
  store_ = std::make_unique<FreshStore>(GetParam());
  if (!store_->available()) GTEST_SKIP() << "DUEL_TEST_POSTGRES is not set";
}

// The skip returns from SetUp before a connection is tried. There is no TearDown: members are
// destroyed in reverse order of declaration, so db_ closes before store_ removes the database
// under it.
void StoreTest::SetUp() {
  store_ = std::make_unique<FreshStore>(GetParam());
  if (!store_->available()) GTEST_SKIP() << "DUEL_TEST_POSTGRES is not set";
  db_ = Connect();
  server::MigrateSchema(*db_);
}

// Must name the same extra statistics, with the same policies, as the arguments in
// BackendTest::DefaultArgs.
std::map<std::string, server::StatisticPolicy> StoreTest::Policies() {
  auto policies = server::DefaultStatistics();
  policies["T_latest"] = server::StatisticPolicy::kLatest;
  policies["T_sum"] = server::StatisticPolicy::kSum;
  return policies;
}

// The server goes first: its destructor waits for the process to exit, so nothing is using the
// database when it is dropped.
void BackendTest::TearDown() {
  server_.reset();
  store_.reset();
}

void BackendTest::StartServer(std::vector<std::string> args) {
  // Kept before --database is added, so that RestartServer can pass them in again without the
  // option appearing twice. The client is rebuilt below because a new process gets a new port.
  args_ = args;
  args.insert(args.begin(), {"--database", store_->database()});
  server_ = std::make_unique<BackendProcess>(args);
  api_ = std::make_unique<ApiClient>(server_->port());
}

void BackendTest::StopServer(int signal) {
  if (server_) server_->Stop(signal);
  server_.reset();
}

// The stop has to come first, since StartServer brings up the new process before it lets go of the
// one in server_.
void BackendTest::RestartServer() {
  StopServer();
  StartServer(args_);
}

// Called after StopServer, this starts a server with the default arguments, not with those in
// args_. The reference is valid until the next StartServer, which replaces the client.
const ApiClient& BackendTest::api() {
  if (!server_) StartServer();
  return *api_;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a refused
// login the Player has no token, but `login` holds the error reply.
Player BackendTest::Login(const std::string& customId, bool create) {
  Reply reply =
      api().Post("/v1/login", {{"customId", customId}, {"createAccount", create}, {"getPlayerProfile", true}});
  EXPECT_EQ(reply.status, 200) << reply.body.dump();
  Player player;
  player.customId = customId;
  player.login = reply.body;
  if (reply.status == 200) {
    player.accountId = reply.body.at("accountId");
    player.token = reply.body.at("sessionToken");
    player.newlyCreated = reply.body.at("newlyCreated");
  }
  return player;
}

// A failed ASSERT leaves this helper only; the calling test goes on.
void BackendTest::SetName(const Player& player, const std::string& name) {
  Reply reply = api().Post("/v1/display-name", {{"displayName", name}}, player.token);
  ASSERT_EQ(reply.status, 200) << reply.body.dump();
}

void BackendTest::Report(const Player& player, const std::string& stat, std::int64_t value) {
  // The braces build an array holding one object, as in {"statistics": [{"name": "T_sum", "value":
  // 5}]}.
  Reply reply = api().Post("/v1/statistics", {{"statistics", {{{"name", stat}, {"value", value}}}}}, player.token);
  ASSERT_EQ(reply.status, 200) << reply.body.dump();
}

// A reply object without "entries" gives an empty list, so the caller's comparison fails instead
// of an exception being thrown.
json BackendTest::Top(const Player& player, const std::string& stat, int start, int max) {
  Reply reply = api().Get(
      "/v1/leaderboards/" + stat + "?start=" + std::to_string(start) + "&max=" + std::to_string(max), player.token);
  EXPECT_EQ(reply.status, 200) << reply.body.dump();
  return reply.body.value("entries", json::array());
}

json BackendTest::Around(const Player& player, const std::string& stat, int max) {
  Reply reply = api().Get("/v1/leaderboards/" + stat + "/around-me?max=" + std::to_string(max), player.token);
  EXPECT_EQ(reply.status, 200) << reply.body.dump();
  return reply.body.value("entries", json::array());
}

std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> Rows(const json& entries) {
  std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> rows;
  for (const auto& e : entries) rows.emplace_back(e.at("position"), e.at("accountId"), e.at("value"));
  return rows;
}

}  // namespace server_test
