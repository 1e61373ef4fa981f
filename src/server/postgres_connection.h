#pragma once

#include <libpq-fe.h>

#include <string>
#include <unordered_map>

#include "server/database.h"

namespace server {

// A connection to the shared PostgreSQL store that several server copies may use.
class PostgresConnection : public DatabaseConnection {
 public:
  explicit PostgresConnection(const std::string& url);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  SqlDialect Dialect() const override { return SqlDialect::kPostgres; }
  void ForEach(const std::string& sql, const std::vector<SqlParam>& params,
               const std::function<void(const SqlRow&)>& onRow) override;
  void Begin(bool write) override;
  void Commit() override;
  void Rollback() override;

 private:
  const std::string& Prepare(const std::string& sql);
  void Simple(const char* sql);

  PGconn* conn_ = nullptr;
  std::unordered_map<std::string, std::string> statementNames_;
};

}  // namespace server
