#pragma once

#include <sqlite3.h>

#include <chrono>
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
  // `timeout` bounds every wait for a lock of the file.
  SqliteConnection(const std::string& path, std::chrono::milliseconds timeout);
  ~SqliteConnection() override;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  SqlDialect Dialect() const override { return SqlDialect::kSqlite; }
  void ForEach(const std::string& sql, const std::vector<SqlParam>& params,
               const std::function<void(const SqlRow&)>& onRow) override;
  void Begin(bool write) override;
  void Commit() override;
  void Rollback() override;
  bool Usable() const override { return !readOnly_; }

 private:
  sqlite3_stmt* Prepare(const std::string& sql);
  [[noreturn]] void Fail(const std::string& what, int rc);
  void Simple(const char* sql);

  sqlite3* db_ = nullptr;
  // Writers of one file in this process queue here instead of in SQLite's
  // busy handler, which sleeps in steps and would stretch the wait.
  std::shared_ptr<std::timed_mutex> writers_;
  std::unique_lock<std::timed_mutex> writing_;
  std::chrono::milliseconds timeout_;
  // SQLite falls back to reading only when it cannot write the file, and
  // such a connection never writes again, even once the folder can be
  // written: it is used for the request at hand and then dropped.
  bool readOnly_ = false;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace server
