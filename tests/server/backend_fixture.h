#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/backend_process.h"

namespace server_test {

using nlohmann::json;

enum class Store { kSqlite, kPostgres };
std::string StoreName(const testing::TestParamInfo<Store>& info);

struct Reply {
  int status = 0;
  json body;
  std::string text;
  std::string retryAfter;
  std::string ErrorName() const { return body.is_object() ? body["error"].value("name", "") : ""; }
  std::string ErrorMessage() const { return body.is_object() ? body["error"].value("message", "") : ""; }
};

struct Player {
  std::string customId;
  std::string accountId;
  std::string token;
  bool newlyCreated = false;
  json login;
};

// Plain HTTP calls against a server on loopback.
class ApiClient {
 public:
  explicit ApiClient(int port, int readTimeoutSeconds = 10) : port_(port), readTimeout_(readTimeoutSeconds) {}
  Reply Post(const std::string& path, const json& body, const std::string& token = "") const;
  Reply PostRaw(const std::string& path, const std::string& body, const std::string& token = "") const;
  Reply Get(const std::string& path, const std::string& token = "") const;

 private:
  int port_;
  int readTimeout_;
};

// One fresh store per test (a temporary SQLite file, or a PostgreSQL schema of
// its own) and a server over it, started on first use.
class BackendTest : public testing::TestWithParam<Store> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Arguments beyond --listen and --database; the default adds a latest and
  // a sum statistic and lifts the login limit.
  void StartServer(std::vector<std::string> args = DefaultArgs());
  void StopServer(int signal = 15);
  void RestartServer();
  static std::vector<std::string> DefaultArgs();
  std::string DatabaseArg() const { return database_; }
  const ApiClient& api();

  Player Login(const std::string& customId, bool create = true);
  void SetName(const Player& player, const std::string& name);
  void Report(const Player& player, const std::string& stat, std::int64_t value);
  json Top(const Player& player, const std::string& stat, int start, int max);
  json Around(const Player& player, const std::string& stat, int max);

  std::string dir_;
  std::string database_;
  std::string pgSchema_;
  std::vector<std::string> args_;
  std::unique_ptr<BackendProcess> server_;
  std::unique_ptr<ApiClient> api_;
};

// Positions, account ids and values of a list reply, for compact comparisons.
std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> Rows(const json& entries);

}  // namespace server_test

#define DUEL_ALL_STORES \
  testing::Values(server_test::Store::kSqlite, server_test::Store::kPostgres), server_test::StoreName
