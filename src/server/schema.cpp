#include "server/schema.h"

namespace server {
namespace {

// Each migration is a list of statements; `%ID%` becomes the dialect's
// auto-increment key.
const std::vector<std::vector<std::string>>& Migrations() {
  static const std::vector<std::vector<std::string>> migrations = {
      {
          "CREATE TABLE accounts ("
          " id %ID%,"
          " public_id TEXT NOT NULL UNIQUE,"
          " custom_id TEXT NOT NULL UNIQUE,"
          " display_name TEXT,"
          " name_key TEXT UNIQUE,"
          " name_seq BIGINT NOT NULL DEFAULT 0,"
          " created_at BIGINT NOT NULL)",
          "CREATE INDEX accounts_name_seq ON accounts (name_seq)",
          "CREATE TABLE sessions ("
          " token_hash TEXT PRIMARY KEY,"
          " account_id BIGINT NOT NULL REFERENCES accounts (id),"
          " expires_at BIGINT NOT NULL)",
          "CREATE INDEX sessions_account ON sessions (account_id, expires_at)",
          // seq orders every change of one statistic in commit order: it is
          // both the tie-breaker (who reached a value first) and the
          // position from which a server copy catches up.
          "CREATE TABLE scores ("
          " stat TEXT NOT NULL,"
          " account_id BIGINT NOT NULL REFERENCES accounts (id),"
          " value INTEGER NOT NULL,"
          " seq BIGINT NOT NULL,"
          " PRIMARY KEY (stat, account_id))",
          "CREATE INDEX scores_stat_seq ON scores (stat, seq)",
          "CREATE TABLE counters (name TEXT PRIMARY KEY, value BIGINT NOT NULL)",
          "INSERT INTO counters (name, value) VALUES ('names', 0)",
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
      for (const auto& statement : migrations[i]) db.Exec(ForDialect(statement, db.Dialect()));
    }
    db.Exec("UPDATE schema_version SET version = $1", {static_cast<std::int64_t>(migrations.size())});
  });
}

void EnsureStatisticCounters(DatabaseConnection& db, const std::vector<std::string>& statistics) {
  std::vector<std::string> missing;
  InTransaction(db, false, [&] {
    for (const auto& name : statistics) {
      if (!db.QueryOne("SELECT 1 FROM counters WHERE name = $1", {std::string("stat:") + name})) {
        missing.push_back(name);
      }
    }
  });
  if (missing.empty()) return;
  InTransaction(db, true, [&] {
    for (const auto& name : missing) {
      db.Exec("INSERT INTO counters (name, value) VALUES ($1, 0) ON CONFLICT (name) DO NOTHING",
              {std::string("stat:") + name});
    }
  });
}

void RefreshPlannerStatistics(DatabaseConnection& db) {
  // A sample of each table, so the cost does not grow with the store. SQLite
  // plans by its indexes without statistics and needs none.
  if (db.Dialect() == SqlDialect::kPostgres) db.Exec("ANALYZE accounts, scores, sessions");
}

}  // namespace server
