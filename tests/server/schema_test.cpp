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
      "UPDATE counters SET value = 200000 WHERE name = 'stat:SHIKATSUwins'";
  ASSERT_EQ(Sql(DatabaseArg(), load).rfind("error", 0), std::string::npos);
  StartServer();
  // The catch-up's query at the watermarks a fresh server holds: it finds
  // nothing, and the planner, knowing that, goes by the indexes. Planned for
  // tables it believes unknown, it expects a third of them and scans.
  const std::string plan = Sql(DatabaseArg(),
                               "EXPLAIN SELECT 0, s.account_id, a.public_id, s.value, s.seq"
                               " FROM scores s JOIN accounts a ON a.id = s.account_id"
                               " WHERE s.stat = 'SHIKATSUwins' AND s.seq > 200000"
                               " UNION ALL SELECT 1, a.id, a.public_id, 0, 0 FROM accounts a WHERE a.name_seq > 0");
  const auto rows = plan.find("rows=");
  ASSERT_NE(rows, std::string::npos) << plan;
  EXPECT_LT(std::stol(plan.substr(rows + 5)), 1000) << plan;
  EXPECT_EQ(plan.find("Parallel"), std::string::npos) << plan;
}

INSTANTIATE_TEST_SUITE_P(Stores, SchemaTest, testing::Values(Store::kPostgres), StoreName);

}  // namespace
}  // namespace server_test
