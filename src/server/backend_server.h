#pragma once

#include <boost/asio/thread_pool.hpp>

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/account_store.h"
#include "server/change_feed.h"
#include "server/clock.h"
#include "server/connection_pool.h"
#include "server/group_commit.h"
#include "server/http_server.h"
#include "server/leaderboard_cache.h"
#include "server/metrics.h"
#include "server/rate_limiter.h"
#include "server/relay_ticket.h"
#include "server/server_options.h"
#include "server/service_credential.h"
#include "server/sqlite_checkpointer.h"
#include "server/store_health.h"

namespace server {

// The HTTP face of the service: routes, authentication, input checks and the
// error format. It listens at once; a watcher thread opens the store (migrates
// it, loads the rankings) meanwhile and then probes it while it is away, full
// or read-only. Until the start-up is done the routes that need the store
// answer 503 and the readiness check says "starting".
//
// List requests are answered on the event loops (a freshness check and the
// in-memory trees; from the trees alone while the store is away); requests
// that write are checked on a pool of store threads and committed in groups
// by committers (one on SQLite, several on PostgreSQL), so that a slow commit
// never holds up a loop.
class BackendServer {
 public:
  // `clock` is read for every expiry and rate limit; it must outlive the server.
  BackendServer(const ServerOptions& options, const Clock& clock);
  ~BackendServer();

  // Binds the listening socket; returns the port (useful with port 0), -1 on failure.
  int Bind();
  // Serves until Stop(); returns false when serving failed (also when the
  // store can never be opened by this server, as when its schema is newer).
  bool Run();
  void Stop();
  // Waits up to `limit` for the start-up to open the store; false if it has not.
  // For callers in this process (tests, the fuzz target) that must not meet 503 Starting.
  bool AwaitStarted(std::chrono::milliseconds limit) const;

  // Answers one request: `respond` is called exactly once, whatever the
  // request holds, at once or later from another thread. The HTTP server
  // calls it for every request it reads; the fuzz target calls it directly.
  void Serve(HttpRequest req, HttpRespond respond);

 private:
  // Where a route runs: on the event loop at once, on the event loop after
  // the turn's freshness check of the rankings, on a store thread, or
  // checked on a store thread and then committed with other writes.
  enum class Runs { kOnLoop, kAfterFreshnessCheck, kOnStoreThread, kCommitted };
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
  // A checked write: `work` runs in the group's transaction, `reply` makes
  // the JSON text once it is durable. `key` picks the committer: the player,
  // or the device of a login.
  struct Write {
    std::uint64_t key = 0;
    GroupCommitter::Work work;
    std::function<std::string()> reply;
    // Whether it may change boards: these statistics' (none named: names,
    // shown on every board).
    bool changesBoards = false;
    std::vector<std::string> boards;
  };
  using WriteHandler = std::function<Write(const Call&)>;
  // Paths are `prefix`, then (when `hasParam`) one segment handed to the
  // handler decoded, then `suffix`.
  struct Route {
    std::string method;
    std::string prefix;
    bool hasParam;
    std::string suffix;
    Runs runs;
    std::function<HttpReply(const HttpRequest&, const std::string&, bool caughtUp)> run;
    // For kCommitted: answers through `respond` once the write is durable.
    std::function<void(const HttpRequest&, const std::string&, HttpRespond)> commit;
    bool authenticated = false;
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
  void ApiWrite(const std::string& path, const std::string& name, bool authenticated, WriteHandler handler);
  // The reply for a request that threw `error`; store faults are named.
  HttpReply Refusal(const HttpRequest& req, std::exception_ptr error);
  void AnswerAfterCheck(Batch& batch);
  // Brings the rankings of `stat` up to date unless that was done for this
  // request or the store is away (then the trees answer as they are).
  void Freshen(const std::string& stat, bool caughtUp);
  // Catches `stat` up on a connection from `db` (taken when first needed),
  // unless the change feed knows that nothing changed.
  void CatchUpIfChanged(std::optional<ConnectionPool::Lease>& db, const std::string& stat);
  // A new store connection that waits up to `answer` for each answer (and
  // --store-timeout-ms to connect).
  std::unique_ptr<DatabaseConnection> OpenStore(std::chrono::milliseconds answer) const;
  // The watcher thread: start-up, then probes.
  void Watch();
  bool StartUp();
  void Probe();
  void ProbeFolder();
  // Whether the store still takes a write; its failure is recorded.
  void ProbeWrite();
  // A write that changes nothing, on `db`; throws what it met.
  void TryWrite(DatabaseConnection& db);
  // Logs the readiness problem when it changed since the last line.
  void ReportProblemChange();
  // Sleeps up to `wait`; false once stopping.
  bool Pause(std::chrono::milliseconds wait);
  void Register();
  const Route* Find(const HttpRequest& req, std::string& param) const;

  Write Login(const HttpRequest& req);
  Write DisplayName(const HttpRequest& req, const SessionAccount& who);
  nlohmann::json Session(const SessionAccount& who);
  nlohmann::json IssueRelayTicket(const SessionAccount& who);
  nlohmann::json CheckRelayTicket(const HttpRequest& req);
  Write Statistics(const HttpRequest& req, const SessionAccount& who);
  Write MatchResult(const HttpRequest& req);
  std::string TopList(const Call& call);
  std::string AroundMe(const Call& call);
  // Checks the statistic a list request's `also` names, brings both boards
  // up to date unless the batch did, and returns that name (null: none).
  const std::string* FreshenList(const Call& call);
  SessionAccount RequireSession(const HttpRequest& req);
  // The bearer token when it has our form (64 hex digits).
  static std::optional<std::string> WellFormedToken(const HttpRequest& req);
  // True when the request's session is checked without the store: no token,
  // one not of our form, or one this copy remembers.
  bool SessionNeedsNoStore(const HttpRequest& req);
  void RequireStatistic(const std::string& stat, const char* where = "in the path") const;
  HttpReply Health();
  HttpReply MetricsText();

  ServerOptions options_;
  RelayTicketKey ticketKey_;
  // Set: online results come from duel-relay's reports alone.
  std::optional<ServiceCredential> relayCredential_;
  const Clock& clock_;
  ConnectionPool::Factory factory_;
  StoreHealth health_;
  // The embedded store's checkpoints, off the commit path; none on PostgreSQL.
  std::unique_ptr<SqliteCheckpointer> checkpointer_;
  std::unique_ptr<ConnectionPool> pool_;
  std::unique_ptr<AccountStore> store_;
  std::unique_ptr<LeaderboardCache> cache_;
  Metrics metrics_;
  RateLimiter logins_;
  std::vector<Route> routes_;
  // The list requests of this thread's loop waiting for the check of the
  // current turn; the task that answers them owns the batch.
  static thread_local std::weak_ptr<Batch> pending_;
  std::mutex watchMutex_;
  std::condition_variable watchWake_;
  bool stopping_ = false;
  bool fatal_ = false;
  std::thread watcher_;
  // The watcher's own: the probe's connection, when it last wrote, and the
  // kind of problem it last logged.
  std::unique_ptr<DatabaseConnection> probeDb_;
  std::chrono::steady_clock::time_point lastWriteProbe_;
  std::string reportedProblem_;
  // PostgreSQL only: whether a board may have changed since its catch-up.
  std::unique_ptr<ChangeFeed> feed_;
  std::atomic<std::uint64_t> catchUps_{0};
  // Declared last: stopped first, before what their tasks use.
  std::unique_ptr<GroupCommitter> committer_;
  std::unique_ptr<HttpServer> http_;
  boost::asio::thread_pool storeThreads_;
};

}  // namespace server
