#include "server/sqlite_connection.h"

#include <unistd.h>

#include <cerrno>
#include <thread>

namespace server {
namespace {

std::shared_ptr<WriterLock> WriterLockFor(const std::string& path) {
  static std::mutex guard;
  static std::unordered_map<std::string, std::weak_ptr<WriterLock>> locks;
  std::lock_guard lock(guard);
  auto& slot = locks[path];
  auto existing = slot.lock();
  if (!existing) {
    existing = std::make_shared<WriterLock>();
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
      // A file that may not grow (EFBIG: the file-size limit) is a full disk too.
      if (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG) return StoreFault::kDiskFull;
      if (systemError == EROFS) return StoreFault::kReadOnly;
      return StoreFault::kUnavailable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return StoreFault::kUnavailable;
    default:
      return StoreFault::kNone;
  }
}

// Whether the store's files still take writes, after an I/O failure whose
// system error SQLite may have lost: a file made immutable, or out of reach
// by its rights, cannot be written, as one on a read-only mount.
bool FilesRefuseWrites(const std::string& path) {
  for (const std::string& file : {path, path + "-wal"}) {
    if (access(file.c_str(), W_OK) != 0 && (errno == EROFS || errno == EPERM || errno == EACCES)) return true;
  }
  return false;
}

}  // namespace

StoreFault SqliteConnection::FaultFor(int rc) const {
  StoreFault fault = FaultOf(rc, SystemError(rc));
  const int primary = rc & 0xff;
  if (fault == StoreFault::kUnavailable && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) &&
      FilesRefuseWrites(path_)) {
    fault = StoreFault::kReadOnly;
  }
  return fault;
}

SqliteConnection::SqliteConnection(const std::string& path, std::chrono::milliseconds timeout, WalControl wal)
    : path_(path), timeout_(timeout), wal_(std::move(wal)) {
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
  sqlite3_busy_handler(db_, &SqliteConnection::OnBusy, this);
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
  if (wal_.committed) {
    // The hook takes the place of SQLite's own, which would checkpoint inside
    // the commit that takes the log past 1,000 pages and hold up its replies.
    sqlite3_wal_hook(db_, &SqliteConnection::OnWalCommit, this);
    if (wal_.fileLimitPages >= 0) {
      // A log file is a header and, per page, a frame header and the page.
      auto pageSize = QueryOne("PRAGMA page_size");
      const std::int64_t bytes = 32 + static_cast<std::int64_t>(wal_.fileLimitPages) * (24 + pageSize->Int(0));
      const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(bytes);
      Simple(limit.c_str());
    }
  }
}

int SqliteConnection::SystemError(int rc) const {
  const int reported = sqlite3_system_errno(db_);
  if ((rc & 0xff) != SQLITE_IOERR) return reported;
  // The connection's error is read from errno once the failed call has been
  // cleaned up after, and may be gone by then (a write to the log past the
  // file-size limit shows 0); the file that failed keeps its own.
  int fileError = 0;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_LAST_ERRNO, &fileError);
  int logError = 0;
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log && log->pMethods) {
    log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &logError);
  }
  for (int error : {logError, fileError}) {
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) return error;
  }
  return reported;
}

int SqliteConnection::OnBusy(void* self, int attempts) {
  auto& connection = *static_cast<SqliteConnection*>(self);
  const auto now = std::chrono::steady_clock::now();
  if (attempts == 0) connection.busySince_ = now;
  if (now - connection.busySince_ >= connection.timeout_) return 0;
  // SQLite's own handler sleeps in growing steps (1, 2, 5, 10 ms and on), so
  // a lock held for a moment costs tens of milliseconds; asking again soon
  // costs a little processor time instead.
  std::this_thread::sleep_for(attempts < 20 ? std::chrono::microseconds(50) : std::chrono::microseconds(500));
  return 1;
}

int SqliteConnection::OnWalCommit(void* self, sqlite3*, const char*, int walPages) {
  static_cast<SqliteConnection*>(self)->wal_.committed(walPages);
  return SQLITE_OK;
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
    const StoreFault fault = FaultFor(rc);
    if (fault == StoreFault::kReadOnly) readOnly_ = true;
    throw DatabaseError(std::string(sql) + ": " + message, false, fault);
  }
}

void SqliteConnection::Fail(const std::string& what, int rc) {
  bool unique = rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY;
  const StoreFault fault = FaultFor(rc);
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

bool SqliteConnection::LockWriters() {
  // A writer that lets go and comes straight back would win the lock over
  // one woken to take it: queueing at the turn first keeps the order.
  const auto deadline = std::chrono::steady_clock::now() + timeout_;
  std::unique_lock turn(writers_->turn, deadline);
  if (!turn.owns_lock()) return false;
  writing_ = std::unique_lock(writers_->writing, deadline);
  return writing_.owns_lock();
}

void SqliteConnection::Begin(bool write) {
  if (write && !LockWriters()) {
    throw DatabaseError("timed out waiting for the store's write lock", false, StoreFault::kUnavailable);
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

CheckpointResult SqliteConnection::Checkpoint(bool restart) {
  CheckpointResult result;
  if (restart && !LockWriters()) return result;
  struct Unlock {
    std::unique_lock<std::timed_mutex>& writing;
    ~Unlock() {
      if (writing.owns_lock()) writing.unlock();
    }
  } unlock{writing_};
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", restart ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE,
                                     &result.walPages, &result.copiedPages);
  if (rc == SQLITE_BUSY) return result;
  if (rc != SQLITE_OK) Fail("checkpoint", rc);
  if (!restart && result.copiedPages > 0) {
    // A copy that commits overtook syncs the database file only once one
    // reaches the log's end, and that one, the restart, holds the writers:
    // flushed here, beside them, the pages copied so far cost it nothing.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file && file->pMethods) {
      rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
      if (rc != SQLITE_OK) Fail("sync", rc);
    }
  }
  result.complete = result.walPages >= 0 && result.copiedPages == result.walPages;
  return result;
}

void SqliteConnection::Rollback() {
  if (!sqlite3_get_autocommit(db_)) Simple("ROLLBACK");
  if (writing_.owns_lock()) writing_.unlock();
}

}  // namespace server
