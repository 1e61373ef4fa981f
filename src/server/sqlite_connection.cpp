#include "server/sqlite_connection.h"

#include <cerrno>

namespace server {
namespace {

std::shared_ptr<std::timed_mutex> WriterLockFor(const std::string& path) {
  static std::mutex guard;
  static std::unordered_map<std::string, std::weak_ptr<std::timed_mutex>> locks;
  std::lock_guard lock(guard);
  auto& slot = locks[path];
  auto existing = slot.lock();
  if (!existing) {
    existing = std::make_shared<std::timed_mutex>();
    slot = existing;
  }
  return existing;
}

// The OS error is only looked at for I/O failures: it is not reset between calls.
StoreFault FaultOf(int rc, int systemError) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return StoreFault::kDiskFull;
    case SQLITE_READONLY:
      return StoreFault::kReadOnly;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      if (systemError == ENOSPC || systemError == EDQUOT) return StoreFault::kDiskFull;
      if (systemError == EROFS) return StoreFault::kReadOnly;
      return StoreFault::kUnavailable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreFault::kUnavailable;
    default:
      return StoreFault::kNone;
  }
}

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, std::chrono::milliseconds timeout) : timeout_(timeout) {
  int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError("cannot open " + path + ": " + message, false, FaultOf(rc, errno));
  }
  writers_ = WriterLockFor(path);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, static_cast<int>(timeout_.count()));
  readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
  // Keeping the -wal and -shm files after the last connection closes lets a
  // server open the store while its folder cannot be written (and serve reads).
  int persist = 1;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  Simple("PRAGMA journal_mode=WAL");
  Simple("PRAGMA synchronous=FULL");
  Simple("PRAGMA foreign_keys=ON");
  // Reads through a mapping of the file share the system's page cache
  // instead of copying pages into each connection's own cache.
  Simple("PRAGMA mmap_size=4294967296");
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

void SqliteConnection::Simple(const char* sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    const StoreFault fault = FaultOf(rc, sqlite3_system_errno(db_));
    if (fault == StoreFault::kReadOnly) readOnly_ = true;
    throw DatabaseError(std::string(sql) + ": " + message, false, fault);
  }
}

void SqliteConnection::Fail(const std::string& what, int rc) {
  bool unique = rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY;
  const StoreFault fault = FaultOf(rc, sqlite3_system_errno(db_));
  if (fault == StoreFault::kReadOnly) readOnly_ = true;
  throw DatabaseError(what + ": " + sqlite3_errmsg(db_), unique, fault);
}

sqlite3_stmt* SqliteConnection::Prepare(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                              nullptr);
  if (rc != SQLITE_OK) Fail("prepare", rc);
  statements_.emplace(sql, statement);
  return statement;
}

void SqliteConnection::ForEach(const std::string& sql, const std::vector<SqlParam>& params,
                               const std::function<void(const SqlRow&)>& onRow) {
  sqlite3_stmt* statement = Prepare(sql);
  struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  } reset{statement};

  if (sqlite3_bind_parameter_count(statement) != static_cast<int>(params.size())) {
    throw DatabaseError("parameter count mismatch in: " + sql, false);
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    std::string name = "$";
    name += std::to_string(i + 1);
    int index = sqlite3_bind_parameter_index(statement, name.c_str());
    if (index == 0) throw DatabaseError("missing placeholder " + name + " in: " + sql, false);
    int rc = SQLITE_OK;
    const SqlParam& param = params[i];
    if (std::holds_alternative<std::nullptr_t>(param)) {
      rc = sqlite3_bind_null(statement, index);
    } else if (auto* number = std::get_if<std::int64_t>(&param)) {
      rc = sqlite3_bind_int64(statement, index, *number);
    } else {
      const std::string& text = std::get<std::string>(param);
      rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) Fail("bind", rc);
  }

  const int columns = sqlite3_column_count(statement);
  std::vector<std::optional<std::string>> values(static_cast<std::size_t>(columns));
  for (;;) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) Fail("step", rc);
    for (int c = 0; c < columns; ++c) {
      auto& value = values[static_cast<std::size_t>(c)];
      if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
        value.reset();
      } else {
        const unsigned char* text = sqlite3_column_text(statement, c);
        value.emplace(reinterpret_cast<const char*>(text),
                      static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
      }
    }
    onRow(SqlRow(values));
  }
}

void SqliteConnection::Begin(bool write) {
  if (write) {
    writing_ = std::unique_lock(*writers_, std::defer_lock);
    if (!writing_.try_lock_for(timeout_)) {
      throw DatabaseError("timed out waiting for the store's write lock", false, StoreFault::kUnavailable);
    }
  }
  try {
    Simple(write ? "BEGIN IMMEDIATE" : "BEGIN");
  } catch (...) {
    if (writing_.owns_lock()) writing_.unlock();
    throw;
  }
}

void SqliteConnection::Commit() {
  Simple("COMMIT");
  if (writing_.owns_lock()) writing_.unlock();
}

void SqliteConnection::Rollback() {
  if (!sqlite3_get_autocommit(db_)) Simple("ROLLBACK");
  if (writing_.owns_lock()) writing_.unlock();
}

}  // namespace server
