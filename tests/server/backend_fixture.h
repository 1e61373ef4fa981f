#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/backend_process.h"
#include "server/database.h"
#include "server/statistic_policy.h"

namespace server_test {

using nlohmann::json;

enum class Store { kSqlite, kPostgres };
std::string StoreName(const testing::TestParamInfo<Store>& info);

struct Reply {
  int status = 0;
  json body;
  std::string text;
  std::string ErrorName() const { return ErrorField("name"); }
  std::string ErrorMessage() const { return ErrorField("message"); }
  // Empty when the body holds no error (a reply that was not refused).
  std::string ErrorField(const char* field) const {
    const auto error = body.is_object() ? body.find("error") : body.end();
    return error != body.end() && error->is_object() ? error->value(field, "") : "";
  }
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
  explicit ApiClient(int port) : port_(port) {}
  Reply Post(const std::string& path, const json& body, const std::string& token = "") const;
  Reply PostRaw(const std::string& path, const std::string& body, const std::string& token = "") const;
  Reply Get(const std::string& path, const std::string& token = "") const;

 private:
  int port_;
};

// A store of its own for one test: a temporary SQLite file, or a schema of its
// own in the PostgreSQL cluster named by DUEL_TEST_POSTGRES; removed after.
class FreshStore {
 public:
  explicit FreshStore(Store store);
  ~FreshStore();
  FreshStore(const FreshStore&) = delete;
  FreshStore& operator=(const FreshStore&) = delete;
  // False when the store is PostgreSQL and no cluster is named.
  bool available() const { return !database_.empty(); }
  // The --database argument of the server.
  const std::string& database() const { return database_; }
  std::unique_ptr<server::DatabaseConnection> Connect() const;

 private:
  std::string dir_;
  std::string pgSchema_;
  std::string database_;
};

// One fresh store per test and a server over it, started on first use.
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
  std::string DatabaseArg() const { return store_->database(); }
  const ApiClient& api();

  Player Login(const std::string& customId, bool create = true);
  void SetName(const Player& player, const std::string& name);
  void Report(const Player& player, const std::string& stat, std::int64_t value);
  json Top(const Player& player, const std::string& stat, int start, int max);
  json Around(const Player& player, const std::string& stat, int max);

  std::unique_ptr<FreshStore> store_;
  std::vector<std::string> args_;
  std::unique_ptr<BackendProcess> server_;
  std::unique_ptr<ApiClient> api_;
};

// A migrated store of its own, reached directly rather than through a server,
// with the statistics of the servers of BackendTest.
class StoreTest : public testing::TestWithParam<Store> {
 protected:
  void SetUp() override;
  static std::map<std::string, server::StatisticPolicy> Policies();
  std::unique_ptr<server::DatabaseConnection> Connect() const { return store_->Connect(); }

  std::unique_ptr<FreshStore> store_;
  std::unique_ptr<server::DatabaseConnection> db_;
};

// Positions, account ids and values of a list reply, for compact comparisons.
std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> Rows(const json& entries);

}  // namespace server_test

#define DUEL_ALL_STORES \
  testing::Values(server_test::Store::kSqlite, server_test::Store::kPostgres), server_test::StoreName
