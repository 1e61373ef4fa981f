#include "server/postgres_connection.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>

namespace server {
namespace {

// Frees a result on scope exit, including when Fail throws while the result is still held.
struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;
using Clock = std::chrono::steady_clock;

StoreFault FaultOf(const char* state, const PGresult* result) {
  if (!state) return StoreFault::kNone;
  if (std::strcmp(state, "53100") == 0) return StoreFault::kDiskFull;  // disk_full
  // A file at the server's file-size limit is a full disk too, but one that
  // could not grow by a whole block (EFBIG) comes as internal_error: told by
  // the system's message, as the server words it in English.
  if (std::strcmp(state, "XX000") == 0) {
    const char* message = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
    if (message && std::strstr(message, ": File too large")) return StoreFault::kDiskFull;
  }
  if (std::strcmp(state, "25006") == 0) return StoreFault::kReadOnly;  // read_only_sql_transaction
  // Connection failures, the server shutting down or refusing connections,
  // cancelled statements and lock time-outs.
  if (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57", 2) == 0 || std::strcmp(state, "55P03") == 0 ||
      std::strcmp(state, "53300") == 0) {
    return StoreFault::kUnavailable;
  }
  return StoreFault::kNone;
}

// Waits for `events` on the connection's socket until `deadline`; false on time-out.
bool AwaitSocket(PGconn* conn, short events, Clock::time_point deadline) {
  for (;;) {
    // Recomputed on every turn, so a poll interrupted by a signal does not extend the wait. The
    // cast drops fractions, so less than a millisecond left counts as a time-out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{PQsocket(conn), events, 0};
    const int ready = poll(&p, 1, static_cast<int>(left));
    // Also true when the socket has an error or was hung up; the libpq call that follows finds
    // that out.
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace

// Connects without blocking, under one deadline for the whole handshake rather than one per step.
// The final 1 makes libpq expand `dbname` as a full connection string, which is how the URL gets
// in.
PostgresConnection::PostgresConnection(const std::string& url, std::chrono::milliseconds timeout,
                                       std::chrono::milliseconds answerTimeout)
    : answerTimeout_(answerTimeout) {
  const char* keywords[] = {"dbname", nullptr};
  const char* values[] = {url.c_str(), nullptr};
  conn_ = PQconnectStartParams(keywords, values, 1);
  const auto deadline = Clock::now() + timeout;
  // libpq asks callers to begin as if the last poll had said "writing", so the first wait is for a
  // writable socket.
  PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
  while (conn_ && PQstatus(conn_) != CONNECTION_BAD && polling != PGRES_POLLING_OK && polling != PGRES_POLLING_FAILED) {
    if (!AwaitSocket(conn_, polling == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline)) {
      // A constructor that throws never runs the destructor, so the handle is released here.
      PQfinish(conn_);
      conn_ = nullptr;
      throw DatabaseError("cannot connect to PostgreSQL: no answer within " + std::to_string(timeout.count()) + " ms",
                          false, StoreFault::kUnavailable);
    }
    polling = PQconnectPoll(conn_);
  }
  if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
    // The message may quote the host but never the password.
    std::string message = conn_ ? PQerrorMessage(conn_) : "out of memory";
    PQfinish(conn_);
    conn_ = nullptr;
    throw DatabaseError("cannot connect to PostgreSQL: " + message, false, StoreFault::kUnavailable);
  }
  Simple("SET client_min_messages = warning");
  // A copy that loses the network mid-transaction must not hold its row
  // locks, and so every other copy's writes, until the server notices.
  Simple("SET idle_in_transaction_session_timeout = '10s'");
}

PostgresConnection::~PostgresConnection() {
  if (conn_) PQfinish(conn_);
}

void PostgresConnection::Lost(const std::string& what) {
  // A connection that missed an answer is out of step with the server for good.
  broken_ = true;
  throw DatabaseError(what, false, StoreFault::kUnavailable);
}

void PostgresConnection::Fail(const std::string& what, const PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  bool unique = state && std::strcmp(state, "23505") == 0;
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
  StoreFault fault = FaultOf(state, result);
  if (PQstatus(conn_) != CONNECTION_OK) {
    broken_ = true;
    fault = StoreFault::kUnavailable;
  }
  // deadlock_detected, serialization_failure
  const bool lostRace = state && (std::strcmp(state, "40P01") == 0 || std::strcmp(state, "40001") == 0);
  throw DatabaseError(what + ": " + message, unique, fault, lostRace);
}

void PostgresConnection::AwaitResult() {
  // The time-out counts from the last sign of life, so that a long stream
  // of rows (loading a ranking) is not cut short.
  while (PQisBusy(conn_)) {
    // Each turn gets a fresh deadline, so with a 5 s answer time-out a stream that sends something
    // every 4 s can go on indefinitely.
    if (!AwaitSocket(conn_, POLLIN, Clock::now() + answerTimeout_)) {
      Lost("PostgreSQL did not answer within " + std::to_string(answerTimeout_.count()) + " ms");
    }
    if (!PQconsumeInput(conn_)) Fail("receive", nullptr);
  }
}

// Runs parameterless SQL at once and discards any rows. It reads its answers outside the pipeline,
// so Commit and Rollback drain before calling it.
void PostgresConnection::Simple(const char* sql) {
  if (broken_) Lost("the connection to PostgreSQL was lost");
  if (!PQsendQuery(conn_, sql)) Fail(sql, nullptr);
  std::exception_ptr error;
  for (;;) {
    AwaitResult();
    Result result(PQgetResult(conn_));
    // A null result marks the end of the command. Stopping sooner would make libpq refuse the next
    // send, so an error is stored and thrown after the loop.
    if (!result) break;
    ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && !error) {
      try {
        Fail(sql, result.get());
      } catch (...) {
        error = std::current_exception();
      }
    }
  }
  if (error) std::rethrow_exception(error);
}

// Gives the server-side name for this SQL text, preparing it on first use. Names follow the map's
// size: s0, then s1. A failed attempt adds no entry, so its name is free for the next one.
const std::string& PostgresConnection::Prepare(const std::string& sql) {
  auto it = statementNames_.find(sql);
  if (it != statementNames_.end()) return it->second;
  std::string name = "s";
  name += std::to_string(statementNames_.size());
  // No parameter types are given, so the server infers them from the statement.
  if (!PQsendPrepare(conn_, name.c_str(), sql.c_str(), 0, nullptr)) Fail("prepare", nullptr);
  std::exception_ptr error;
  for (;;) {
    AwaitResult();
    Result result(PQgetResult(conn_));
    if (!result) break;
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK && !error) {
      try {
        Fail("prepare", result.get());
      } catch (...) {
        error = std::current_exception();
      }
    }
  }
  if (error) std::rethrow_exception(error);
  // Recorded only once the server has accepted it, since Send looks names up here and takes an
  // entry as proof that the statement exists.
  return statementNames_.emplace(sql, name).first->second;
}

// A prepared send needs an earlier Prepare of the same text, or the lookup throws. Every parameter
// travels as text; one that is neither integer nor string keeps its null pointer and becomes SQL
// NULL.
void PostgresConnection::Send(const std::string& sql, const std::vector<SqlParam>& params, bool prepared) {
  // Owns the number texts until libpq has taken them. It is sized up front because growing would
  // move the strings and invalidate pointers already stored in `values`.
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (auto* number = std::get_if<std::int64_t>(&params[i])) {
      texts[i] = std::to_string(*number);
      values[i] = texts[i].c_str();
    } else if (auto* text = std::get_if<std::string>(&params[i])) {
      values[i] = text->c_str();
    }
  }
  const int count = static_cast<int>(params.size());
  const bool sent =
      prepared ? PQsendQueryPrepared(conn_, statementNames_.at(sql).c_str(), count, values.data(), nullptr, nullptr, 0)
               : PQsendQueryParams(conn_, sql.c_str(), count, nullptr, values.data(), nullptr, nullptr, 0);
  if (!sent) Fail("send", nullptr);
}

void PostgresConnection::Drain(bool deliver) {
  if (!pipelined_) return;
  pipelined_ = false;
  if (!PQpipelineSync(conn_)) Fail("sync", nullptr);
  std::exception_ptr error;
  auto capture = [&](auto&& call) {
    try {
      call();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  };
  std::vector<std::optional<std::string>> columns;
  for (;;) {
    AwaitResult();
    Result result(PQgetResult(conn_));
    if (!result) {
      // The end of one statement's answer; the sync's comes last, alone.
      if (awaited_.empty()) continue;
      Awaited done = std::move(awaited_.front());
      awaited_.pop_front();
      if (deliver && !error && done.onDone) capture(done.onDone);
      continue;
    }
    const ExecStatusType status = PQresultStatus(result.get());
    if (status == PGRES_PIPELINE_SYNC) break;
    if (status == PGRES_FATAL_ERROR) capture([&] { Fail("pipelined statement", result.get()); });
    // libpq keeps the single-row mode of the last statement run on its own
    // (Run) for the first one of the next pipeline: its rows come one by one.
    const bool rows = status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE;
    if (!rows || !deliver || error || awaited_.empty() || !awaited_.front().onRow) continue;
    const int count = PQnfields(result.get());
    for (int r = 0; r < PQntuples(result.get()) && !error; ++r) {
      columns.assign(static_cast<std::size_t>(count), std::nullopt);
      for (int c = 0; c < count; ++c) {
        if (!PQgetisnull(result.get(), r, c)) {
          columns[static_cast<std::size_t>(c)].emplace(PQgetvalue(result.get(), r, c),
                                                       static_cast<std::size_t>(PQgetlength(result.get(), r, c)));
        }
      }
      capture([&] { awaited_.front().onRow(SqlRow(columns)); });
    }
  }
  awaited_.clear();
  // Out of step with the server past this point: never take it for a refusal.
  if (!PQexitPipelineMode(conn_)) Lost("the PostgreSQL pipeline did not end");
  if (error) std::rethrow_exception(error);
}

void PostgresConnection::SendLater(const std::string& sql, const std::vector<SqlParam>& params,
                                   std::function<void(const SqlRow&)> onRow, std::function<void()> onDone,
                                   bool prepared) {
  // Prepare reads until its own answer ends and would swallow answers still due, hence the drain.
  // An earlier statement's failure can therefore surface in this call, and its callbacks can run
  // here.
  if (prepared && !statementNames_.count(sql)) {
    // Prepared once per connection, outside the pipeline.
    Drain();
    Prepare(sql);
  }
  if (!pipelined_) {
    if (!PQenterPipelineMode(conn_)) Fail("pipeline", nullptr);
    pipelined_ = true;
  }
  Send(sql, params, prepared);
  // Queued only after the send succeeded, so a refused send leaves no entry without an answer.
  awaited_.push_back({std::move(onRow), std::move(onDone)});
}

// Deferring is limited to transactions, whose Commit or Rollback reads the answers. pipelined_ is
// tested as well because a BEGIN that was sent but not yet answered still shows as idle in libpq.
bool PostgresConnection::Deferring() const {
  return deferWrites_ && !broken_ && (pipelined_ || PQtransactionStatus(conn_) != PQTRANS_IDLE);
}

// When deferred, success here means only that the statement was sent; a refusal by the server is
// thrown by a later call that drains, such as Commit or ForEach.
void PostgresConnection::Exec(const std::string& sql, const std::vector<SqlParam>& params) {
  if (!Deferring()) return DatabaseConnection::Exec(sql, params);
  SendLater(sql, params, nullptr, nullptr);
}

void PostgresConnection::ExecPlannedEachRun(const std::string& sql, const std::vector<SqlParam>& params) {
  if (Deferring()) return SendLater(sql, params, nullptr, nullptr, false);
  const auto ignore = [](const SqlRow&) {};
  Run(sql, params, ignore, false);
}

// When deferred, the callbacks run during a later drain, so whatever they refer to must live until
// then.
void PostgresConnection::ForEachLater(const std::string& sql, const std::vector<SqlParam>& params,
                                      std::function<void(const SqlRow&)> onRow, std::function<void()> onDone) {
  if (!Deferring()) return DatabaseConnection::ForEachLater(sql, params, std::move(onRow), std::move(onDone));
  SendLater(sql, params, std::move(onRow), std::move(onDone));
}

void PostgresConnection::ForEach(const std::string& sql, const std::vector<SqlParam>& params,
                                 const std::function<void(const SqlRow&)>& onRow) {
  Run(sql, params, onRow, true);
}

// Rows reach `onRow` as they arrive, so it may have seen some before a failure is thrown. It must
// not run SQL on this connection, which is still busy with this statement.
void PostgresConnection::Run(const std::string& sql, const std::vector<SqlParam>& params,
                             const std::function<void(const SqlRow&)>& onRow, bool prepared) {
  if (broken_) Lost("the connection to PostgreSQL was lost");
  // The rows are wanted now: what was sent before is answered first.
  Drain();
  if (prepared) Prepare(sql);
  Send(sql, params, prepared);
  // Row by row, so that loading a large ranking never holds it twice.
  PQsetSingleRowMode(conn_);
  std::vector<std::optional<std::string>> columns;
  std::exception_ptr error;
  for (;;) {
    AwaitResult();
    PGresult* raw = PQgetResult(conn_);
    if (!raw) break;
    Result result(raw);
    ExecStatusType status = PQresultStatus(raw);
    // Three rows come as three such results, followed by an empty PGRES_TUPLES_OK that needs no
    // handling.
    if (status == PGRES_SINGLE_TUPLE) {
      // After `onRow` has thrown, the remaining rows are read and dropped to bring the statement
      // to its end.
      if (error) continue;
      int count = PQnfields(raw);
      columns.assign(static_cast<std::size_t>(count), std::nullopt);
      for (int c = 0; c < count; ++c) {
        if (!PQgetisnull(raw, 0, c)) {
          columns[static_cast<std::size_t>(c)].emplace(PQgetvalue(raw, 0, c),
                                                       static_cast<std::size_t>(PQgetlength(raw, 0, c)));
        }
      }
      try {
        onRow(SqlRow(columns));
      } catch (...) {
        error = std::current_exception();
      }
    } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && !error) {
      try {
        Fail("query", raw);
      } catch (...) {
        error = std::current_exception();
      }
    }
  }
  if (error) std::rethrow_exception(error);
}

void PostgresConnection::Begin(bool) {
  // BEGIN is itself a prepared statement, so its first use on a connection does wait once for
  // Prepare.
  if (deferWrites_ && !broken_) {
    // Sent with the first statement: no wait of its own.
    SendLater("BEGIN", {}, nullptr, nullptr);
    return;
  }
  Simple("BEGIN");
}

void PostgresConnection::Commit() {
  if (pipelined_) {
    // A statement's failure stops the pipeline before the commit, but what
    // its rows' callbacks throw shows only once they are read: read those
    // first. Otherwise the commit goes with the statements before it, one
    // wait for all.
    const bool readFirst =
        std::any_of(awaited_.begin(), awaited_.end(), [](const Awaited& a) { return a.onRow || a.onDone; });
    // After BEGIN and two Exec calls no entry has a callback, so COMMIT joins them; a single
    // ForEachLater makes the commit wait for the drain below.
    if (!readFirst) {
      SendLater("COMMIT", {}, nullptr, nullptr);
      Drain();
      return;
    }
    // If this throws, COMMIT is not sent and the transaction stays open for Rollback.
    Drain();
  }
  Simple("COMMIT");
}

void PostgresConnection::Rollback() {
  // Nothing more can be sent; the server drops an open transaction when its connection ends.
  if (broken_) return;
  try {
    Drain(false);
  } catch (...) {
    // The failure at hand is already being reported.
    if (broken_) return;
  }
  // Already idle when BEGIN itself failed or the transaction has ended, in which case there is
  // nothing to undo.
  if (PQtransactionStatus(conn_) != PQTRANS_IDLE) Simple("ROLLBACK");
}

}  // namespace server
