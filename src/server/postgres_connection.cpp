#include "server/postgres_connection.h"

#include <cstring>
#include <exception>
#include <memory>

namespace server {
namespace {

struct ResultDeleter {
  void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

[[noreturn]] void Fail(const std::string& what, PGconn* conn, const PGresult* result) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  bool unique = state && std::strcmp(state, "23505") == 0;
  std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
  throw DatabaseError(what + ": " + message, unique);
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
  if (PQstatus(conn_) != CONNECTION_OK) {
    // The message may quote the host but never the password.
    std::string message = PQerrorMessage(conn_);
    PQfinish(conn_);
    conn_ = nullptr;
    throw DatabaseError("cannot connect to PostgreSQL: " + message, false);
  }
  Simple("SET client_min_messages = warning");
}

PostgresConnection::~PostgresConnection() {
  if (conn_) PQfinish(conn_);
}

void PostgresConnection::Simple(const char* sql) {
  Result result(PQexec(conn_, sql));
  ExecStatusType status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(sql, conn_, result.get());
}

const std::string& PostgresConnection::Prepare(const std::string& sql) {
  auto it = statementNames_.find(sql);
  if (it != statementNames_.end()) return it->second;
  std::string name = "s";
  name += std::to_string(statementNames_.size());
  Result result(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr));
  if (PQresultStatus(result.get()) != PGRES_COMMAND_OK) Fail("prepare", conn_, result.get());
  return statementNames_.emplace(sql, name).first->second;
}

void PostgresConnection::ForEach(const std::string& sql, const std::vector<SqlParam>& params,
                                 const std::function<void(const SqlRow&)>& onRow) {
  const std::string& name = Prepare(sql);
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
  if (!PQsendQueryPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(), nullptr, nullptr, 0)) {
    Fail("send", conn_, nullptr);
  }
  // Row by row, so that loading a large ranking never holds it twice.
  PQsetSingleRowMode(conn_);
  std::vector<std::optional<std::string>> columns;
  std::exception_ptr error;
  while (PGresult* raw = PQgetResult(conn_)) {
    Result result(raw);
    ExecStatusType status = PQresultStatus(raw);
    if (status == PGRES_SINGLE_TUPLE) {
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
        Fail("query", conn_, raw);
      } catch (...) {
        error = std::current_exception();
      }
    }
  }
  if (PQstatus(conn_) != CONNECTION_OK) {
    // A lost connection loses its prepared statements too.
    PQreset(conn_);
    statementNames_.clear();
  }
  if (error) std::rethrow_exception(error);
}

void PostgresConnection::Begin(bool) { Simple("BEGIN"); }
void PostgresConnection::Commit() { Simple("COMMIT"); }
void PostgresConnection::Rollback() {
  if (PQtransactionStatus(conn_) != PQTRANS_IDLE) Simple("ROLLBACK");
}

}  // namespace server
