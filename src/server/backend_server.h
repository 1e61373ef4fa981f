#pragma once

#include <boost/asio/thread_pool.hpp>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/account_store.h"
#include "server/clock.h"
#include "server/connection_pool.h"
#include "server/http_server.h"
#include "server/leaderboard_cache.h"
#include "server/metrics.h"
#include "server/rate_limiter.h"
#include "server/server_options.h"

namespace server {

// The HTTP face of the service: routes, authentication, input checks and the
// error format. Opening the store migrates it and loads the rankings.
//
// List requests are answered on the event loops (a freshness check and the
// in-memory trees); requests that write, and may wait on a commit, run on a
// pool of store threads so that they never hold up a loop.
class BackendServer {
 public:
  // `clock` is read for every expiry and rate limit; it must outlive the server.
  BackendServer(const ServerOptions& options, const Clock& clock);
  ~BackendServer();

  // Binds the listening socket; returns the port (useful with port 0), -1 on failure.
  int Bind();
  // Serves until Stop(); returns false when serving failed.
  bool Run();
  void Stop();

  // Answers one request: `respond` is called exactly once, whatever the
  // request holds, at once or later from another thread. The HTTP server
  // calls it for every request it reads; the fuzz target calls it directly.
  void Serve(HttpRequest req, HttpRespond respond);

 private:
  // Where a route runs: on the event loop at once, on the event loop after
  // the turn's freshness check of the rankings, or on a store thread.
  enum class Runs { kOnLoop, kAfterFreshnessCheck, kOnStoreThread };
  // What a handler gets; `caughtUp` tells that the rankings of the statistic
  // in the path were brought up to date after the request arrived.
  struct Call {
    const HttpRequest& req;
    const std::string& param;
    const SessionAccount* who;
    bool caughtUp;
  };
  // Returns the JSON text of the reply.
  using ApiHandler = std::function<std::string(const Call&)>;
  // Paths are `prefix`, then (when `hasParam`) one segment handed to the
  // handler decoded, then `suffix`.
  struct Route {
    std::string method;
    std::string prefix;
    bool hasParam;
    std::string suffix;
    Runs runs;
    std::function<HttpReply(const HttpRequest&, const std::string&, bool caughtUp)> run;
  };
  struct Pending {
    const Route* route;
    HttpRequest req;
    std::string param;
    HttpRespond respond;
  };
  using Batch = std::vector<Pending>;

  void Api(const std::string& method, const std::string& prefix, bool hasParam, const std::string& suffix,
           const std::string& name, bool authenticated, Runs runs, ApiHandler handler);
  static HttpReply Answer(const Route& route, const HttpRequest& req, const std::string& param, bool caughtUp);
  void AnswerAfterCheck(Batch& batch);
  void Register();
  const Route* Find(const HttpRequest& req, std::string& param) const;

  nlohmann::json Login(const HttpRequest& req);
  nlohmann::json DisplayName(const HttpRequest& req, const SessionAccount& who);
  nlohmann::json Session(const SessionAccount& who);
  nlohmann::json Statistics(const HttpRequest& req, const SessionAccount& who);
  std::string TopList(const Call& call);
  std::string AroundMe(const Call& call);
  SessionAccount RequireSession(const HttpRequest& req);
  void RequireStatistic(const std::string& stat) const;
  HttpReply Health();
  HttpReply MetricsText();

  ServerOptions options_;
  const Clock& clock_;
  std::unique_ptr<ConnectionPool> pool_;
  std::unique_ptr<AccountStore> store_;
  std::unique_ptr<LeaderboardCache> cache_;
  Metrics metrics_;
  RateLimiter logins_;
  std::vector<Route> routes_;
  // The list requests of this thread's loop waiting for the check of the
  // current turn; the task that answers them owns the batch.
  static thread_local std::weak_ptr<Batch> pending_;
  // Declared last: stopped first, before what their tasks use.
  std::unique_ptr<HttpServer> http_;
  boost::asio::thread_pool storeThreads_;
};

}  // namespace server
