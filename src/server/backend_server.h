#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "server/account_store.h"
#include "server/connection_pool.h"
#include "server/leaderboard_cache.h"
#include "server/metrics.h"
#include "server/rate_limiter.h"
#include "server/server_options.h"

namespace server {

// The HTTP face of the service: routes, authentication, input checks and the
// error format. Opening the store migrates it and loads the rankings.
class BackendServer {
 public:
  explicit BackendServer(const ServerOptions& options);
  ~BackendServer();

  // Binds the listening socket; returns the port (useful with port 0).
  int Bind();
  // Serves until Stop(); returns false when serving failed.
  bool Run();
  void Stop();

 private:
  void Route(const std::string& method, const std::string& pattern, const std::string& name, bool authenticated,
             std::function<nlohmann::json(const httplib::Request&, const SessionAccount*)> handler);
  void Register();

  nlohmann::json Login(const httplib::Request& req);
  nlohmann::json DisplayName(const httplib::Request& req, const SessionAccount& who);
  nlohmann::json Statistics(const httplib::Request& req, const SessionAccount& who);
  nlohmann::json TopList(const httplib::Request& req);
  nlohmann::json AroundMe(const httplib::Request& req, const SessionAccount& who);
  SessionAccount RequireSession(const httplib::Request& req);
  std::string StatisticFromPath(const httplib::Request& req) const;

  ServerOptions options_;
  std::unique_ptr<ConnectionPool> pool_;
  std::unique_ptr<AccountStore> store_;
  std::unique_ptr<LeaderboardCache> cache_;
  Metrics metrics_;
  RateLimiter logins_;
  httplib::Server http_;
};

}  // namespace server
