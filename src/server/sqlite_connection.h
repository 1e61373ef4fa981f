#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/database.h"

namespace server {

// This process's writers of one file queue here instead of in SQLite's busy
// handler, which sleeps in steps and would stretch the wait.
struct WriterLock {
  // Taken on the way to `writing` and let go once it is held.
  std::timed_mutex turn;
  std::timed_mutex writing;
};

// How a connection that writes leaves its checkpoints to someone else.
struct WalControl {
  // Called after each commit with the pages the write-ahead log then holds.
  std::function<void(int walPages)> committed;
  // Once the log starts over, its file is cut back to this many pages (-1: never).
  int fileLimitPages = -1;
};

// What a checkpoint found: the pages in the log and how many of them the
// database file now holds (both -1 when it could not run at all).
struct CheckpointResult {
  int walPages = -1;
  int copiedPages = -1;
  // Every page copied and, for a restart, no reader left in the log: the next
  // commit starts the log from its beginning.
  bool complete = false;
};

// The embedded store: one file in WAL mode with synchronous=FULL, so that a
// transaction that committed survives the process being killed at any moment.
class SqliteConnection : public DatabaseConnection {
 public:
  // `timeout` bounds every wait for a lock of the file. Without a `wal`
  // control the connection checkpoints in its own commits, as SQLite does by
  // default; with one it never does.
  SqliteConnection(const std::string& path, std::chrono::milliseconds timeout, WalControl wal = {});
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

  // Copies the log into the database file beside the writers (passive), or
  // (`restart`) holds this process's writers of the file and waits up to the
  // timeout for every reader to leave the log, so that it starts over.
  // Throws DatabaseError on a store fault; a checkpoint that was kept from
  // finishing by readers or another checkpoint is not one.
  CheckpointResult Checkpoint(bool restart);

 private:
  sqlite3_stmt* Prepare(const std::string& sql);
  [[noreturn]] void Fail(const std::string& what, int rc);
  void Simple(const char* sql);
  // The OS error behind the last failure `rc` of this connection.
  int SystemError(int rc) const;
  // Takes this process's write lock of the file within the timeout.
  bool LockWriters();
  static int OnBusy(void* self, int attempts);
  static int OnWalCommit(void* self, sqlite3* db, const char* name, int walPages);
  StoreFault FaultFor(int rc) const;

  std::string path_;
  sqlite3* db_ = nullptr;
  std::shared_ptr<WriterLock> writers_;
  std::unique_lock<std::timed_mutex> writing_;
  std::chrono::milliseconds timeout_;
  std::chrono::steady_clock::time_point busySince_{};
  // SQLite falls back to reading only when it cannot write the file, and
  // such a connection never writes again, even once the folder can be
  // written: it is used for the request at hand and then dropped.
  bool readOnly_ = false;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
  WalControl wal_;
};

}  // namespace server
