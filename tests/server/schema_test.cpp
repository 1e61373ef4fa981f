#include <libpq-fe.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "server/backend_fixture.h"

namespace server_test {
namespace {

using SchemaTest = BackendTest;

std::string Sql(const std::string& url, const std::string& sql) {
  PGconn* conn = PQconnectdb(url.c_str());
  PGresult* result = PQexec(conn, sql.c_str());
  std::string text;
  for (int row = 0; row < PQntuples(result); ++row) text += std::string(PQgetvalue(result, row, 0)) + "\n";
  if (PQresultStatus(result) != PGRES_TUPLES_OK && PQresultStatus(result) != PGRES_COMMAND_OK) {
    text = "error: " + std::string(PQresultErrorMessage(result));
  }
  PQclear(result);
  PQfinish(conn);
  return text;
}

// A store loaded in bulk while no server ran: once a server has started, the
// catch-up's look-up of recent changes goes by the index, not a table scan
// planned for an empty table.
TEST_P(SchemaTest, AStoreLoadedInBulkIsPlannedByItsIndexes) {
  StartServer();
  StopServer();
  const std::string load =
      "INSERT INTO accounts (id, public_id, custom_id, created_at)"
      " SELECT i, 'p' || i, 'c' || i, 0 FROM generate_series(1, 200000) i;"
      "INSERT INTO scores (stat, account_id, value, seq)"
      " SELECT 'SHIKATSUwins', i, i % 1000, i FROM generate_series(1, 200000) i;"
      "SELECT setval('change_seq', 200000)";
  ASSERT_EQ(Sql(DatabaseArg(), load).rfind("error", 0), std::string::npos);
  StartServer();
  // The catch-up's query at the mark a started server holds (a snapshot
  // taken after the load): it finds nothing, and the planner, knowing that,
  // goes by the indexes. Planned for tables it believes unknown, it expects a
  // third of them and scans.
  std::string snapshot = Sql(DatabaseArg(), "SELECT pg_current_snapshot()");
  snapshot = "'" + snapshot.substr(0, snapshot.size() - 1) + "'::pg_snapshot";
  const std::string plan = Sql(DatabaseArg(),
                               "EXPLAIN SELECT 0, s.account_id, a.public_id, s.value, s.seq"
                               " FROM scores s JOIN accounts a ON a.id = s.account_id"
                               " WHERE s.stat = 'SHIKATSUwins' AND s.xid >= pg_snapshot_xmin(" +
                                   snapshot + ") AND NOT pg_visible_in_snapshot(s.xid, " + snapshot +
                                   ") UNION ALL SELECT 1, a.id, a.public_id, 0, 0 FROM accounts a"
                                   " WHERE a.name_xid >= pg_snapshot_xmin(" +
                                   snapshot + ") AND NOT pg_visible_in_snapshot(a.name_xid, " + snapshot + ")");
  const auto rows = plan.find("rows=");
  ASSERT_NE(rows, std::string::npos) << plan;
  EXPECT_LT(std::stol(plan.substr(rows + 5)), 1000) << plan;
  EXPECT_EQ(plan.find("Parallel"), std::string::npos) << plan;
}

INSTANTIATE_TEST_SUITE_P(Stores, SchemaTest, testing::Values(Store::kPostgres), StoreName);

using SchemaUpgradeTest = BackendTest;

// The tables of the first layout, empty but for the schema version.
std::vector<std::string> FirstLayout(Store store) {
  const std::string id = store == Store::kPostgres ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
  return {
      "CREATE TABLE schema_version (version INTEGER NOT NULL)",
      "INSERT INTO schema_version (version) VALUES (1)",
      "CREATE TABLE accounts (id " + id +
          ", public_id TEXT NOT NULL UNIQUE, custom_id TEXT NOT NULL UNIQUE, display_name TEXT,"
          " name_key TEXT UNIQUE, name_seq BIGINT NOT NULL DEFAULT 0, created_at BIGINT NOT NULL)",
      "CREATE INDEX accounts_name_seq ON accounts (name_seq)",
      "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, account_id BIGINT NOT NULL REFERENCES accounts (id),"
      " expires_at BIGINT NOT NULL)",
      "CREATE INDEX sessions_account ON sessions (account_id, expires_at)",
      "CREATE TABLE scores (stat TEXT NOT NULL, account_id BIGINT NOT NULL REFERENCES accounts (id),"
      " value INTEGER NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY (stat, account_id))",
      "CREATE INDEX scores_stat_seq ON scores (stat, seq)",
      "CREATE TABLE counters (name TEXT PRIMARY KEY, value BIGINT NOT NULL)",
  };
}

void RunAll(FreshStore& store, const std::vector<std::string>& statements) {
  auto db = store.Connect();
  server::InTransaction(*db, true, [&] {
    for (const auto& statement : statements) db->Exec(statement);
  });
}

// A store as the first layout left it, with counter rows numbering the
// changes: a server upgrades it in place, shows what it holds, and numbers
// new changes after the old ones, so old ties keep their order.
TEST_P(SchemaUpgradeTest, AStoreOfTheFirstLayoutIsUpgradedInPlace) {
  std::vector<std::string> firstLayout = FirstLayout(GetParam());
  firstLayout.insert(
      firstLayout.end(),
      {
          "INSERT INTO accounts (public_id, custom_id, display_name, name_key, name_seq, created_at) VALUES"
          " ('old-1', 'device-1', NULL, NULL, 0, 0), ('old-2', 'device-2', 'Elder', 'elder', 5, 0),"
          " ('old-3', 'device-3', NULL, NULL, 0, 0)",
          "INSERT INTO scores (stat, account_id, value, seq) VALUES ('SHIKATSUwins', 2, 40, 30),"
          " ('SHIKATSUwins', 1, 40, 31), ('T_sum', 3, 6, 2)",
          "INSERT INTO counters (name, value) VALUES ('names', 5), ('stat:SHIKATSUwins', 31), ('stat:T_sum', 2)",
      });
  RunAll(*store_, firstLayout);
  Player third = Login("device-3", false);
  EXPECT_FALSE(third.newlyCreated);
  Report(third, "SHIKATSUwins", 40);
  Report(third, "T_sum", 4);
  json top = Top(third, "SHIKATSUwins", 0, 10);
  EXPECT_EQ(Rows(top), (std::vector<std::tuple<std::int64_t, std::string, std::int64_t>>{
                           {0, "old-2", 40}, {1, "old-1", 40}, {2, "old-3", 40}}));
  EXPECT_EQ(top[0].value("displayName", ""), "Elder");
  EXPECT_EQ(Rows(Top(third, "T_sum", 0, 10)),
            (std::vector<std::tuple<std::int64_t, std::string, std::int64_t>>{{0, "old-3", 10}}));
  // Renames after the upgrade reach a copy that loaded the old name, and the
  // old name is still held.
  SetName(third, "Younger");
  Reply taken = api().Post("/v1/display-name", {{"displayName", "ELDER"}}, third.token);
  EXPECT_EQ(taken.status, 409);
  EXPECT_EQ(Top(third, "SHIKATSUwins", 2, 1).at(0).value("displayName", ""), "Younger");
  RestartServer();
  EXPECT_EQ(Rows(Top(third, "SHIKATSUwins", 0, 10)).size(), 3u);
}

int CountOf(const std::string& text, const std::string& piece) {
  int count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names held before names were compared by how they look: two that now look
// the same both stay, the later one is logged once, and no third player can
// take either, even after one of the two has left it.
TEST_P(SchemaUpgradeTest, NamesThatNowLookAlikeAreKeptAndStillGuarded) {
  const std::string sara = "Sara";
  const std::string cyrillicSara = "S\xD0\xB0r\xD0\xB0";
  std::vector<std::string> statements = FirstLayout(GetParam());
  statements.insert(
      statements.end(),
      {
          "INSERT INTO accounts (public_id, custom_id, display_name, name_key, name_seq, created_at) VALUES"
          " ('old-1', 'device-1', '" +
              sara + "', 'sara', 5, 0), ('old-2', 'device-2', '" + cyrillicSara + "', '" + cyrillicSara +
              "', 6, 0),"
              " ('old-3', 'device-3', 'Jose\xCC\x81', 'jose\xCC\x81', 7, 0),"
              " ('old-4', 'device-4', 'Jos\xC3\xA9', 'jos\xC3\xA9', 8, 0), ('old-5', 'device-5', 'Elder', 'elder', 9, "
              "0)",
          "INSERT INTO scores (stat, account_id, value, seq) VALUES ('SHIKATSUwins', 1, 9, 1), ('SHIKATSUwins', 2, 8, "
          "2)",
          // Older names, so many that a pair of look-alikes falls on the edge
          // of two transactions of keys: the later one is the first keyed in
          // its transaction.
          GetParam() == Store::kPostgres
              ? "INSERT INTO accounts (public_id, custom_id, display_name, name_key, created_at) SELECT 'f' || i,"
                " 'filler-' || i, 'Filler ' || i, 'filler ' || i, 0 FROM generate_series(1, 499) AS i"
              : "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 499)"
                " INSERT INTO accounts (public_id, custom_id, display_name, name_key, created_at) SELECT 'f' || i,"
                " 'filler-' || i, 'Filler ' || i, 'filler ' || i, 0 FROM n",
          "INSERT INTO accounts (public_id, custom_id, display_name, name_key, name_seq, created_at) VALUES"
          " ('edge-1', 'device-e1', 'Boundary', 'boundary', 1, 0), ('edge-2', 'device-e2', 'B0undary', 'b0undary', 2, "
          "0)",
      });
  RunAll(*store_, statements);
  static int logs = 0;
  const std::string log = (std::filesystem::temp_directory_path() /
                           ("duel-names-" + std::to_string(getpid()) + "-" + std::to_string(logs++) + ".log"))
                              .string();
  auto start = [&] {
    server_.reset();
    std::vector<std::string> args = DefaultArgs();
    args.insert(args.begin(), {"--database", DatabaseArg()});
    server_ = std::make_unique<BackendProcess>(args, std::vector<std::string>{}, true, log);
    api_ = std::make_unique<ApiClient>(server_->port());
  };
  start();

  Player first = Login("device-1", false);
  Player second = Login("device-2", false);
  json top = Top(first, "SHIKATSUwins", 0, 10);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].value("displayName", ""), sara);
  EXPECT_EQ(top[1].value("displayName", ""), cyrillicSara);
  const std::string said = Contents(log);
  EXPECT_EQ(CountOf(said, "looks like"), 3) << said;
  EXPECT_EQ(CountOf(said, "\"B0undary\" of player edge-2 looks like \"Boundary\" of player edge-1"), 1) << said;
  EXPECT_EQ(CountOf(said, "of player old-2 looks like \"Sara\" of player old-1"), 1) << said;
  EXPECT_EQ(CountOf(said, "\"Jos\\u00e9\" of player old-4 looks like"), 1) << said;

  Player newcomer = Login("newcomer");
  for (const std::string& taken :
       {sara, std::string("SARA"), cyrillicSara, std::string("Jos\xC3\xA9"), std::string("ELDER")}) {
    SCOPED_TRACE(taken);
    EXPECT_EQ(api().Post("/v1/display-name", {{"displayName", taken}}, newcomer.token).status, 409);
  }
  // The later holder may set its own name again; the earlier one leaves it,
  // and it is still not free while the look-alike stands.
  SetName(second, cyrillicSara);
  SetName(first, "Sarah Quinn");
  EXPECT_EQ(api().Post("/v1/display-name", {{"displayName", sara}}, newcomer.token).status, 409);

  start();
  EXPECT_EQ(CountOf(Contents(log), "looks like"), 3) << "said again at the next start";
  EXPECT_EQ(api().Post("/v1/display-name", {{"displayName", cyrillicSara}}, newcomer.token).status, 409);

  // Keys made by another ICU release are made again, and the verdicts with
  // them: Sara and its look-alike are no longer two players' names.
  RunAll(*store_,
         {"UPDATE name_keys_version SET made_by = 'an earlier release'",
          "UPDATE accounts SET name_skeleton = 'stale', name_skeleton_folded = 'stale' WHERE public_id = 'old-5'"});
  start();
  const std::string remade = Contents(log);
  EXPECT_EQ(CountOf(remade, "making them again"), 1) << remade;
  EXPECT_EQ(CountOf(remade, "looks like"), 5) << remade;
  EXPECT_EQ(api().Post("/v1/display-name", {{"displayName", "ELDER"}}, newcomer.token).status, 409);
  std::filesystem::remove(log);
}

INSTANTIATE_TEST_SUITE_P(Stores, SchemaUpgradeTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
