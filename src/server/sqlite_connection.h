#pragma once

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/database.h"

namespace server {

// The embedded store: one file in WAL mode with synchronous=FULL, so that a
// transaction that committed survives the process being killed at any moment.
class SqliteConnection : public DatabaseConnection {
 public:
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  SqlDialect Dialect() const override { return SqlDialect::kSqlite; }
  void ForEach(const std::string& sql, const std::vector<SqlParam>& params,
               const std::function<void(const SqlRow&)>& onRow) override;
  void Begin(bool write) override;
  void Commit() override;
  void Rollback() override;

 private:
  sqlite3_stmt* Prepare(const std::string& sql);
  [[noreturn]] void Fail(const std::string& what, int rc);
  void Simple(const char* sql);

  sqlite3* db_ = nullptr;
  // Writers of one file in this process queue here instead of in SQLite's
  // busy handler, which sleeps in steps and would stretch the wait.
  std::shared_ptr<std::mutex> writers_;
  std::unique_lock<std::mutex> writing_;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace server
