#include <libpq-fe.h>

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

// A store as the first layout left it, with counter rows numbering the
// changes: a server upgrades it in place, shows what it holds, and numbers
// new changes after the old ones, so old ties keep their order.
TEST_P(SchemaUpgradeTest, AStoreOfTheFirstLayoutIsUpgradedInPlace) {
  const bool pg = GetParam() == Store::kPostgres;
  const std::string id = pg ? "BIGSERIAL PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
  const std::vector<std::string> firstLayout = {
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
      "INSERT INTO accounts (public_id, custom_id, display_name, name_key, name_seq, created_at) VALUES"
      " ('old-1', 'device-1', NULL, NULL, 0, 0), ('old-2', 'device-2', 'Elder', 'elder', 5, 0),"
      " ('old-3', 'device-3', NULL, NULL, 0, 0)",
      "INSERT INTO scores (stat, account_id, value, seq) VALUES ('SHIKATSUwins', 2, 40, 30),"
      " ('SHIKATSUwins', 1, 40, 31), ('T_sum', 3, 6, 2)",
      "INSERT INTO counters (name, value) VALUES ('names', 5), ('stat:SHIKATSUwins', 31), ('stat:T_sum', 2)",
  };
  {
    auto db = store_->Connect();
    server::InTransaction(*db, true, [&] {
      for (const auto& statement : firstLayout) db->Exec(statement);
    });
  }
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

INSTANTIATE_TEST_SUITE_P(Stores, SchemaUpgradeTest, DUEL_ALL_STORES);

}  // namespace
}  // namespace server_test
