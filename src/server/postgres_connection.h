#pragma once

#include <libpq-fe.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

#include "server/database.h"

namespace server {

// A connection to the shared PostgreSQL store that several server copies may use.
// No call waits longer than `timeout` to connect, nor `answerTimeout` for the
// server to say something: a store that stopped answering, or a network that
// dropped it, fails the call instead of holding the thread, and the
// connection is given up.
class PostgresConnection : public DatabaseConnection {
 public:
  PostgresConnection(const std::string& url, std::chrono::milliseconds timeout,
                     std::chrono::milliseconds answerTimeout);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  SqlDialect Dialect() const override { return SqlDialect::kPostgres; }
  void ForEach(const std::string& sql, const std::vector<SqlParam>& params,
               const std::function<void(const SqlRow&)>& onRow) override;
  void Begin(bool write) override;
  void Commit() override;
  void Rollback() override;
  bool Usable() const override { return !broken_; }
  void DeferWrites(bool on) override { deferWrites_ = on; }
  void Exec(const std::string& sql, const std::vector<SqlParam>& params = {}) override;
  void ExecPlannedEachRun(const std::string& sql, const std::vector<SqlParam>& params) override;
  void ForEachLater(const std::string& sql, const std::vector<SqlParam>& params,
                    std::function<void(const SqlRow&)> onRow, std::function<void()> onDone) override;

 private:
  const std::string& Prepare(const std::string& sql);
  // Sends a statement with its parameters: the one prepared for `sql`, or
  // (not `prepared`) the text itself, planned for this run alone.
  void Send(const std::string& sql, const std::vector<SqlParam>& params, bool prepared);
  // Whether Exec and ForEachLater go into the pipeline now.
  bool Deferring() const;
  // Starts the pipeline if need be and sends the statement into it.
  void SendLater(const std::string& sql, const std::vector<SqlParam>& params, std::function<void(const SqlRow&)> onRow,
                 std::function<void()> onDone, bool prepared = true);
  // Sends a statement now and hands its rows to `onRow` one by one.
  void Run(const std::string& sql, const std::vector<SqlParam>& params, const std::function<void(const SqlRow&)>& onRow,
           bool prepared);
  // Ends the pipeline: waits for every answer sent for and hands rows to
  // their callbacks (unless `deliver` is false), throws the first failure.
  void Drain(bool deliver = true);
  void Simple(const char* sql);
  // Waits until a whole result can be taken without blocking.
  void AwaitResult();
  [[noreturn]] void Lost(const std::string& what);
  [[noreturn]] void Fail(const std::string& what, const PGresult* result);

  PGconn* conn_ = nullptr;
  std::chrono::milliseconds answerTimeout_;
  bool broken_ = false;
  bool deferWrites_ = false;
  // In pipeline mode, with statements sent whose answers are not read yet.
  bool pipelined_ = false;
  struct Awaited {
    std::function<void(const SqlRow&)> onRow;
    std::function<void()> onDone;
  };
  // One for each statement in the pipeline, in the order sent.
  std::deque<Awaited> awaited_;
  std::unordered_map<std::string, std::string> statementNames_;
};

}  // namespace server
