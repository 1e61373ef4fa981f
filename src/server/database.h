#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

// One bound parameter of a statement. SQL text never carries outside values:
// every value goes through one of these.
using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string>;

// One result row, as text, the common ground of both stores.
class SqlRow {
 public:
  explicit SqlRow(std::vector<std::optional<std::string>> columns) : columns_(std::move(columns)) {}
  bool IsNull(std::size_t i) const { return !columns_.at(i).has_value(); }
  const std::string& Text(std::size_t i) const;
  std::optional<std::string> OptionalText(std::size_t i) const { return columns_.at(i); }
  std::int64_t Int(std::size_t i) const;

 private:
  std::vector<std::optional<std::string>> columns_;
};

// Why a store operation failed where the request itself was not at fault:
// the reply and the readiness check depend on it.
enum class StoreFault {
  kNone,
  // Not reached in time: down, partitioned, stalled or busy.
  kUnavailable,
  kDiskFull,
  kReadOnly,
};

class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(const std::string& what, bool uniqueViolation, StoreFault fault = StoreFault::kNone,
                bool lostRace = false)
      : std::runtime_error(what), uniqueViolation_(uniqueViolation), fault_(fault), lostRace_(lostRace) {}
  bool uniqueViolation() const { return uniqueViolation_; }
  StoreFault fault() const { return fault_; }
  // The store gave up the transaction for another's sake (a deadlock): run
  // again, it may well succeed.
  bool lostRace() const { return lostRace_; }

 private:
  bool uniqueViolation_;
  StoreFault fault_;
  bool lostRace_;
};

enum class SqlDialect { kSqlite, kPostgres };

// A connection to the store. Statements use $1, $2, ... placeholders in both
// dialects; a connection prepares each distinct text once and keeps it.
class DatabaseConnection {
 public:
  virtual ~DatabaseConnection() = default;
  virtual SqlDialect Dialect() const = 0;
  // Runs a statement and hands each row to `onRow` as it arrives.
  virtual void ForEach(const std::string& sql, const std::vector<SqlParam>& params,
                       const std::function<void(const SqlRow&)>& onRow) = 0;
  // `write` takes the store's write lock at once where it has one, so that
  // read-then-write transactions never fail on lock upgrade.
  virtual void Begin(bool write) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // False once the connection cannot be trusted again (lost, timed out, opened
  // read-only): the pool then drops it and opens a fresh one.
  virtual bool Usable() const = 0;

  // While on, within a transaction, Exec may send a statement without
  // waiting for its answer (PostgreSQL's pipeline), and a failure of it is
  // thrown by a later call that waits (one that reads rows, or Commit). For
  // transactions that are given up whole when anything in them fails.
  virtual void DeferWrites(bool) {}
  // Runs a statement whose rows are not wanted.
  virtual void Exec(const std::string& sql, const std::vector<SqlParam>& params = {});
  // Exec for a statement whose best plan turns on how large a fast-growing
  // table is now: planned at each run where the store keeps plans, since a
  // plan kept from when the table was small would read all of it.
  virtual void ExecPlannedEachRun(const std::string& sql, const std::vector<SqlParam>& params) { Exec(sql, params); }
  // Runs a statement and hands its rows to `onRow`, then calls `onDone`: at
  // once, or while writes are deferred as late as the next call that waits.
  // The callbacks may throw; the failure is then that call's.
  virtual void ForEachLater(const std::string& sql, const std::vector<SqlParam>& params,
                            std::function<void(const SqlRow&)> onRow, std::function<void()> onDone);

  std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlParam>& params = {});
  std::optional<SqlRow> QueryOne(const std::string& sql, const std::vector<SqlParam>& params = {});
};

// Runs `body` in a transaction: commits when it returns, rolls back when it throws.
template <typename Fn>
auto InTransaction(DatabaseConnection& db, bool write, Fn&& body) {
  db.Begin(write);
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      db.Commit();
    } else {
      auto result = body();
      db.Commit();
      return result;
    }
  } catch (...) {
    try {
      db.Rollback();
    } catch (...) {}
    throw;
  }
}

}  // namespace server
