#include "server/schema.h"

namespace server {
namespace {

// Which stores a migration statement is for.
enum class For { kBoth, kPostgres, kSqlite };

struct Statement {
  For store;
  const char* sql;
};

// Each migration is a list of statements; `%ID%` becomes the dialect's
// auto-increment key.
const std::vector<std::vector<Statement>>& Migrations() {
  static const std::vector<std::vector<Statement>> migrations = {
      {
          {For::kBoth,
           "CREATE TABLE accounts ("
           " id %ID%,"
           " public_id TEXT NOT NULL UNIQUE,"
           " custom_id TEXT NOT NULL UNIQUE,"
           " display_name TEXT,"
           " name_key TEXT UNIQUE,"
           " name_seq BIGINT NOT NULL DEFAULT 0,"
           " created_at BIGINT NOT NULL)"},
          {For::kBoth, "CREATE INDEX accounts_name_seq ON accounts (name_seq)"},
          {For::kBoth,
           "CREATE TABLE sessions ("
           " token_hash TEXT PRIMARY KEY,"
           " account_id BIGINT NOT NULL REFERENCES accounts (id),"
           " expires_at BIGINT NOT NULL)"},
          {For::kBoth, "CREATE INDEX sessions_account ON sessions (account_id, expires_at)"},
          // seq orders the changes of one statistic: it is the tie-breaker
          // (who reached a value first).
          {For::kBoth,
           "CREATE TABLE scores ("
           " stat TEXT NOT NULL,"
           " account_id BIGINT NOT NULL REFERENCES accounts (id),"
           " value INTEGER NOT NULL,"
           " seq BIGINT NOT NULL,"
           " PRIMARY KEY (stat, account_id))"},
          {For::kBoth, "CREATE INDEX scores_stat_seq ON scores (stat, seq)"},
          {For::kBoth, "CREATE TABLE counters (name TEXT PRIMARY KEY, value BIGINT NOT NULL)"},
          {For::kBoth, "INSERT INTO counters (name, value) VALUES ('names', 0)"},
      },
      {
          // The counter rows serialised every write of one statistic. SQLite
          // has one writer, so its next number is the highest one plus one;
          // PostgreSQL takes numbers from a sequence and marks each change
          // with its writing transaction, which the catch-up compares with
          // the snapshot of the one before.
          {For::kPostgres, "CREATE SEQUENCE change_seq"},
          {For::kPostgres,
           "SELECT setval('change_seq', GREATEST((SELECT MAX(seq) FROM scores),"
           " (SELECT MAX(name_seq) FROM accounts), 1))"},
          // Rows written before (or loaded while no server ran) count as
          // committed before any snapshot: a start-up reads them, a
          // catch-up never again.
          {For::kPostgres, "ALTER TABLE scores ADD COLUMN xid xid8 NOT NULL DEFAULT '1'"},
          {For::kPostgres, "CREATE INDEX scores_stat_xid ON scores (stat, xid)"},
          {For::kPostgres, "DROP INDEX scores_stat_seq"},
          {For::kPostgres, "ALTER TABLE accounts ADD COLUMN name_xid xid8"},
          {For::kPostgres, "UPDATE accounts SET name_xid = '1' WHERE name_seq > 0"},
          {For::kPostgres, "CREATE INDEX accounts_name_xid ON accounts (name_xid)"},
          {For::kPostgres, "DROP INDEX accounts_name_seq"},
          // A copy of the earlier version still running would take numbers
          // the catch-up no longer reads: without the table its writes fail
          // instead of going unseen.
          {For::kBoth, "DROP TABLE counters"},
      },
      {
          // Names are unique by their confusable skeletons (two keys, see
          // display_name.h), made by the server and filled in for the names
          // held before at each start. Names that now collide stay: the later
          // holder's keys are marked with its own id (name_twin), which keeps
          // both rows within the unique indexes while every new name is
          // still checked against them.
          {For::kBoth, "ALTER TABLE accounts ADD COLUMN name_skeleton TEXT"},
          {For::kBoth, "ALTER TABLE accounts ADD COLUMN name_skeleton_folded TEXT"},
          {For::kBoth, "ALTER TABLE accounts ADD COLUMN name_twin BIGINT NOT NULL DEFAULT 0"},
          {For::kBoth, "CREATE UNIQUE INDEX accounts_name_skeleton ON accounts (name_skeleton, name_twin)"},
          {For::kBoth,
           "CREATE UNIQUE INDEX accounts_name_skeleton_folded ON accounts (name_skeleton_folded, name_twin)"},
          // The names whose keys are still to be made, oldest first.
          {For::kBoth,
           "CREATE INDEX accounts_name_unkeyed ON accounts (name_seq, id)"
           " WHERE display_name IS NOT NULL AND name_skeleton IS NULL"},
          // What made the stored keys (an ICU release may change skeletons).
          {For::kBoth, "CREATE TABLE name_keys_version (made_by TEXT NOT NULL)"},
          // The case-folded key gives way. A copy of the earlier version still
          // running against PostgreSQL then fails its renames instead of
          // setting names no key guards; SQLite cannot drop a UNIQUE column,
          // so there it stays, empty.
          {For::kPostgres, "ALTER TABLE accounts DROP COLUMN name_key"},
          {For::kSqlite, "UPDATE accounts SET name_key = NULL"},
      },
      {
          // Matches duel-relay witnessed, by its key for each: a report the
          // relay sends again finds its match here and changes nothing.
          {For::kBoth,
           "CREATE TABLE witnessed_matches ("
           " match_id TEXT PRIMARY KEY,"
           " winner_id BIGINT NOT NULL REFERENCES accounts (id),"
           " loser_id BIGINT NOT NULL REFERENCES accounts (id),"
           " recorded_at BIGINT NOT NULL)"},
          // What the next witnessed match goes on from: the running streak
          // (its best is a statistic).
          {For::kBoth,
           "CREATE TABLE online_standings ("
           " account_id BIGINT PRIMARY KEY REFERENCES accounts (id),"
           " win_streak INTEGER NOT NULL)"},
      },
  };
  return migrations;
}

std::string ForDialect(std::string sql, SqlDialect dialect) {
  const std::string marker = "%ID%";
  auto at = sql.find(marker);
  if (at != std::string::npos) {
    sql.replace(at, marker.size(),
                dialect == SqlDialect::kSqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGSERIAL PRIMARY KEY");
  }
  return sql;
}

bool Applies(For store, SqlDialect dialect) {
  return store == For::kBoth || (store == For::kPostgres) == (dialect == SqlDialect::kPostgres);
}

}  // namespace

void MigrateSchema(DatabaseConnection& db) {
  // A store that is up to date is only read, so a server can start (and
  // serve reads) over a store it cannot write at the moment.
  const bool current = InTransaction(db, false, [&] {
    bool exists = false;
    const char* sql = db.Dialect() == SqlDialect::kPostgres
                          ? "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema()"
                            " AND table_name = 'schema_version'"
                          : "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'";
    exists = db.QueryOne(sql).has_value();
    if (!exists) return false;
    auto row = db.QueryOne("SELECT version FROM schema_version");
    return row && row->Int(0) == static_cast<std::int64_t>(Migrations().size());
  });
  if (current) return;
  InTransaction(db, true, [&] {
    if (db.Dialect() == SqlDialect::kPostgres) {
      // Any fixed key: only our own start-up takes this lock.
      db.Exec("SELECT pg_advisory_xact_lock(4408440)");
    }
    db.Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    auto row = db.QueryOne("SELECT version FROM schema_version");
    int version = row ? static_cast<int>(row->Int(0)) : 0;
    if (!row) db.Exec("INSERT INTO schema_version (version) VALUES (0)");
    const auto& migrations = Migrations();
    if (version > static_cast<int>(migrations.size())) {
      throw DatabaseError("the store's schema version " + std::to_string(version) + " is newer than this server knows",
                          false);
    }
    for (std::size_t i = static_cast<std::size_t>(version); i < migrations.size(); ++i) {
      for (const auto& statement : migrations[i]) {
        if (Applies(statement.store, db.Dialect())) db.Exec(ForDialect(statement.sql, db.Dialect()));
      }
    }
    db.Exec("UPDATE schema_version SET version = $1", {static_cast<std::int64_t>(migrations.size())});
  });
}

void RefreshPlannerStatistics(DatabaseConnection& db) {
  // A sample of each table, so the cost does not grow with the store. SQLite
  // plans by its indexes without statistics and needs none.
  if (db.Dialect() == SqlDialect::kPostgres) db.Exec("ANALYZE accounts, scores, sessions");
}

}  // namespace server
