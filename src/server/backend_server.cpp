#include "server/backend_server.h"

#include <sys/statvfs.h>

#include <boost/asio/post.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <set>
#include <thread>

#include "server/api_error.h"
#include "server/descriptor_limit.h"
#include "server/display_name.h"
#include "server/error_reply.h"
#include "server/name_keys.h"
#include "server/postgres_connection.h"
#include "server/request_fields.h"
#include "server/request_target.h"
#include "server/schema.h"
#include "server/sqlite_connection.h"

namespace server {
namespace {

using nlohmann::json;

constexpr std::int64_t kMaxResults = 100;
constexpr std::size_t kMaxCustomIdLength = 100;
constexpr std::size_t kMaxReportsPerRequest = 32;
// Writes of one group commit; more wait for the next.
constexpr std::size_t kMaxWritesPerCommit = 256;
constexpr auto kStartUpAnswerTimeout = std::chrono::minutes(10);
// How often the watcher looks at a store that is away, full or read-only.
constexpr auto kProbeInterval = std::chrono::milliseconds(250);
// How often it asks a store that serves whether it still takes a write: a
// copy whose store went away while no request came must leave a load
// balancer's rotation within about this long.
constexpr auto kServingProbeInterval = std::chrono::seconds(1);
// The probe's own wait for an answer, shorter than --store-timeout-ms may be,
// so that a store that hangs is also found within a second or so.
constexpr auto kProbeAnswerTimeout = std::chrono::milliseconds(1000);
// An embedded store's folder with less free space than this cannot promise
// to commit (a WAL checkpoint alone may need a few megabytes).
constexpr unsigned long long kMinFreeBytes = 1ull << 20;

// Lists are the hot path: an ordered object (a small vector) costs fewer
// allocations than a sorted one, and keys go in sorted order so the text is
// the same.
using ListJson = nlohmann::ordered_json;

void AddEntry(ListJson& entries, std::int64_t position, const std::string& publicId,
              const std::optional<std::string>& displayName, std::int32_t value, std::optional<std::int32_t> also) {
  ListJson& entry = entries.emplace_back(ListJson::object());
  auto& fields = entry.get_ref<ListJson::object_t&>();
  fields.reserve(5);
  fields.emplace_back("accountId", publicId);
  if (also) fields.emplace_back("alsoValue", *also);
  if (displayName) fields.emplace_back("displayName", *displayName);
  fields.emplace_back("position", position);
  fields.emplace_back("value", value);
}

std::string EntriesText(ListJson entries) {
  ListJson out = ListJson::object();
  out.get_ref<ListJson::object_t&>().emplace_back("entries", std::move(entries));
  return out.dump();
}

LeaderboardCache::Visitor Into(ListJson& entries) {
  return [&entries](const LeaderboardCache::EntryView& e) {
    AddEntry(entries, e.position, e.publicId, e.displayName, e.value, e.also);
  };
}

// The second statistic a list request names, to show beside each entry's value.
const std::string* AlsoOf(const HttpRequest& req) {
  auto it = req.params.find("also");
  return it == req.params.end() ? nullptr : &it->second;
}

}  // namespace

BackendServer::BackendServer(const ServerOptions& options, const Clock& clock)
    : options_(options),
      ticketKey_(options.relayTicketKeyFile.empty() ? RelayTicketKey::Random()
                                                    : RelayTicketKey::FromFile(options.relayTicketKeyFile)),
      relayCredential_(options.serviceCredentialFile.empty()
                           ? std::nullopt
                           : std::optional(ServiceCredential::FromFile(options.serviceCredentialFile))),
      clock_(clock),
      logins_(options.loginsPerMinute),
      storeThreads_(static_cast<std::size_t>(options.threads)) {
  const std::chrono::milliseconds timeout(options_.storeTimeoutMs);
  if (!IsPostgresUrl(options_.database)) {
    checkpointer_ = std::make_unique<SqliteCheckpointer>(options_.database, SqliteCheckpointer::Limits{});
  }
  factory_ = [this, timeout] { return OpenStore(timeout); };
  // PostgreSQL runs the transactions of several committers at once; SQLite
  // has one writer.
  const std::size_t committers = IsPostgresUrl(options_.database) ? static_cast<std::size_t>(options_.threads) : 1;
  // Each event loop, each store thread and each committer hold at most one
  // connection at a time, so a loop never waits for one.
  const std::size_t pooled = 2 * static_cast<std::size_t>(options_.threads) + 1 + committers;
  pool_ = std::make_unique<ConnectionPool>(factory_, pooled, timeout);
  // The watcher's probe holds one more while the store is away.
  const std::size_t storeConnections = pooled + 1;
  std::vector<std::string> names;
  for (const auto& [name, policy] : options_.statistics) names.push_back(name);
  cache_ = std::make_unique<LeaderboardCache>(names);
  store_ = std::make_unique<AccountStore>(options_.statistics, options_.sessionSeconds);
  if (IsPostgresUrl(options_.database)) {
    feed_ = std::make_unique<ChangeFeed>(options_.database, names, factory_, timeout);
  }
  committer_ = std::make_unique<GroupCommitter>(*pool_, committers, kMaxWritesPerCommit,
                                                [this](std::size_t writes, const std::exception_ptr& failure) {
                                                  if (failure) return;
                                                  health_.CountCommit(writes);
                                                  health_.Wrote();
                                                });
  Register();
  HttpLimits limits;
  limits.maxBodyBytes = options_.maxBodyBytes;
  limits.maxConnections = options_.maxConnections > 0
                              ? options_.maxConnections
                              : ConnectionsWithin(DescriptorLimit(), options_.threads, storeConnections);
  limits.maxConnectionsPerAddress = options_.maxConnectionsPerAddress;
  http_ = std::make_unique<HttpServer>(options_.threads, limits, [this](HttpRequest req, HttpRespond respond) {
    Serve(std::move(req), std::move(respond));
  });
  // The store opens while the caller binds and runs; a caller that serves
  // requests itself (the fuzz target) needs no Run for it.
  watcher_ = std::thread([this] { Watch(); });
}

// Stops the sources of work before the things they use: no new requests, then no store tasks that
// could submit writes, then no commits. The checkpointer goes last because open SQLite connections
// use its control. After Run the same steps happen a second time, so each one has to tolerate
// being repeated; the joinable test does that for the watcher.
BackendServer::~BackendServer() {
  if (http_) http_->Stop();
  storeThreads_.join();
  committer_->Stop();
  {
    std::lock_guard lock(watchMutex_);
    stopping_ = true;
  }
  watchWake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
  if (checkpointer_) checkpointer_->Stop();
}

int BackendServer::Bind() { return http_->Bind(options_.host, options_.port); }

// Blocks until the HTTP server stops, then drains the work already accepted. The result is false
// only if StartUp met a fault that waiting cannot mend; an ordinary Stop gives true. The watcher
// is joined before fatal_ is read, so its last word is in.
bool BackendServer::Run() {
  http_->Run();
  // The loops are stopped, so no new store task comes; the queued ones
  // finish, each committing whole or not at all.
  storeThreads_.join();
  committer_->Stop();
  {
    std::lock_guard lock(watchMutex_);
    stopping_ = true;
  }
  watchWake_.notify_all();
  if (watcher_.joinable()) watcher_.join();
  if (checkpointer_) checkpointer_->Stop();
  std::lock_guard lock(watchMutex_);
  return !fatal_;
}

void BackendServer::Stop() { http_->Stop(); }

// The answer limit is separate from the usual time-out so that StartUp can allow a slow first
// load. PostgreSQL receives both values, SQLite only the answer limit. Each call makes a new
// connection outside the pool's count.
std::unique_ptr<DatabaseConnection> BackendServer::OpenStore(std::chrono::milliseconds answer) const {
  const std::chrono::milliseconds timeout(options_.storeTimeoutMs);
  if (IsPostgresUrl(options_.database)) {
    return std::make_unique<PostgresConnection>(options_.database, timeout, answer);
  }
  return std::make_unique<SqliteConnection>(options_.database, answer, checkpointer_->Control());
}

// Sleeps for the given time and returns true, or returns false as soon as stopping_ is set. The
// flag is checked under the mutex, so a stop that comes before the wait begins is noticed, and a
// spurious wake-up does not end the pause.
bool BackendServer::Pause(std::chrono::milliseconds wait) {
  std::unique_lock lock(watchMutex_);
  return !watchWake_.wait_for(lock, wait, [&] { return stopping_; });
}

// Polls once a millisecond. A limit of zero still makes one check: it returns true if the store
// has already been loaded and false at once otherwise.
bool BackendServer::AwaitStarted(std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (health_.Starting()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void BackendServer::Watch() {
  if (!StartUp()) return;
  while (Pause(kProbeInterval)) Probe();
}

bool BackendServer::StartUp() {
  std::string lastProblem;
  const auto started = std::chrono::steady_clock::now();
  for (;;) {
    try {
      // Loading a large ranking may compute a while before its first row.
      auto db = OpenStore(kStartUpAnswerTimeout);
      MigrateSchema(*db);
      std::vector<std::string> names;
      for (const auto& [name, policy] : options_.statistics) names.push_back(name);
      RefreshPlannerStatistics(*db);
      MakeNameKeys(*db);
      for (const auto& name : names) cache_->CatchUp(*db, name);
      health_.Reached();
      // The start-up only reads a store that is up to date: whether it takes
      // writes is asked apart, so that one opened read-only says so now
      // rather than at the first player's write.
      try {
        TryWrite(*db);
      } catch (const std::exception& e) {
        health_.Failed(e);
      }
      health_.Started();
      std::size_t players = 0;
      for (const auto& name : names) players += cache_->Size(name);
      std::fprintf(stderr, "duel-backend: store open, %zu scores loaded in %.1f s\n", players,
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      ReportProblemChange();
      lastWriteProbe_ = std::chrono::steady_clock::now();
      return true;
    } catch (const std::exception& e) {
      health_.Failed(e);
      if (FaultOf(e) == StoreFault::kNone) {
        // Waiting will not mend this one (a schema newer than this server).
        std::fprintf(stderr, "duel-backend: cannot open the store: %s\n", e.what());
        {
          std::lock_guard lock(watchMutex_);
          fatal_ = true;
        }
        http_->Stop();
        return false;
      }
      if (lastProblem != e.what()) {
        lastProblem = e.what();
        std::fprintf(stderr, "duel-backend: store not ready, trying again: %s\n", e.what());
      }
    }
    if (!Pause(kProbeInterval)) return false;
  }
}

void BackendServer::Probe() {
  if (!IsPostgresUrl(options_.database)) ProbeFolder();
  if (health_.Away()) {
    try {
      // A connection of its own: the question is whether a new one can be made.
      auto db = factory_();
      db->Exec("SELECT 1");
      // Connections made before the outage may be dead: start afresh.
      if (health_.Reached()) pool_->DropIdle();
    } catch (const std::exception& e) {
      health_.Failed(e);
    }
    ReportProblemChange();
    return;
  }
  // A full or read-only store is asked at every turn, one that serves once a
  // second: nothing else would notice a store that went away while idle.
  // Writes that commit say as much, so under load the probe keeps out of
  // their way (and their lock).
  const StoreFault fault = health_.RecordedWriteFault();
  const bool faulted = fault == StoreFault::kDiskFull || fault == StoreFault::kReadOnly;
  const auto now = std::chrono::steady_clock::now();
  const bool idle = now - health_.LastWrite() >= kServingProbeInterval;
  if (faulted || (idle && now - lastWriteProbe_ >= kServingProbeInterval)) {
    lastWriteProbe_ = now;
    ProbeWrite();
  }
  ReportProblemChange();
}

void BackendServer::ProbeWrite() {
  for (int attempt = 0;; ++attempt) {
    try {
      // SQLite: a connection opened now, which meets the file as the next
      // pooled connection (or a restart) would, read-only if it cannot be
      // written. PostgreSQL: one kept for the probe, since a server that
      // goes away fails it at once.
      if (!probeDb_ || !IsPostgresUrl(options_.database)) {
        probeDb_ = OpenStore(std::min(kProbeAnswerTimeout, std::chrono::milliseconds(options_.storeTimeoutMs)));
      }
      TryWrite(*probeDb_);
      return;
    } catch (const std::exception& e) {
      probeDb_.reset();
      // A kept connection may have been closed for its own sake (an idle
      // time-out, an operator): only a new one failing says the store is away.
      if (attempt == 0 && IsPostgresUrl(options_.database) && FaultOf(e) == StoreFault::kUnavailable) continue;
      health_.Failed(e);
      return;
    }
  }
}

void BackendServer::TryWrite(DatabaseConnection& db) {
  // Changes nothing, and still has to reach the disk: SQLite writes no page
  // whose content stays as it was, so the row changes and changes back.
  InTransaction(db, true, [&] {
    db.Exec("UPDATE schema_version SET version = version + 1");
    db.Exec("UPDATE schema_version SET version = version - 1");
  });
  health_.Wrote();
}

void BackendServer::ReportProblemChange() {
  // Logged once per change of kind, not per probe.
  const std::string problem = health_.Problem();
  std::string kind = problem.substr(0, problem.find(':'));
  if (kind == reportedProblem_) return;
  if (problem.empty()) {
    std::fprintf(stderr, "duel-backend: the store serves again\n");
  } else if (health_.WriteFault() == StoreFault::kReadOnly && !health_.Away()) {
    std::fprintf(stderr, "duel-backend: the store is read-only; writes are refused until it can be written: %s\n",
                 health_.LastError().c_str());
  } else {
    std::fprintf(stderr, "duel-backend: %s\n", problem.c_str());
  }
  reportedProblem_ = std::move(kind);
}

// A bare file name such as "scores.db" has no parent path, so the current folder is examined. With
// 4096-byte blocks, 255 free ones make 1,044,480 bytes and count as full, while 256 make exactly 1
// MiB and pass. The cast keeps the product from overflowing a narrower type. If statvfs fails, the
// last known state stands.
void BackendServer::ProbeFolder() {
  std::filesystem::path folder = std::filesystem::path(options_.database).parent_path();
  if (folder.empty()) folder = ".";
  struct statvfs info {};
  if (statvfs(folder.c_str(), &info) != 0) return;
  StoreFault state = StoreFault::kNone;
  // Tested before the free space, so a folder that is both read-only and full is reported as
  // read-only.
  if (info.f_flag & ST_RDONLY) {
    state = StoreFault::kReadOnly;
  } else if (static_cast<unsigned long long>(info.f_bavail) * info.f_frsize < kMinFreeBytes) {
    state = StoreFault::kDiskFull;
  }
  health_.SetFolderState(state);
}

// One open batch per event-loop thread, so adding to it needs no lock. The pointer is weak: the
// batch is kept alive by the task that will answer it and disappears with that task.
thread_local std::weak_ptr<BackendServer::Batch> BackendServer::pending_;

// Wraps a handler so that each outcome becomes a reply and is counted. The clock starts inside the
// wrapper, so time spent queued for a store thread or waiting in a batch is not in the recorded
// duration. Call points at the local session, so a handler may not keep that pointer. The counters
// are held by reference and must stay in place once registered.
void BackendServer::Api(const std::string& method, const std::string& prefix, bool hasParam, const std::string& suffix,
                        const std::string& name, bool authenticated, Runs runs, ApiHandler handler) {
  Metrics::Route& counters = metrics_.Register(name);
  auto run = [this, &counters, authenticated, handler](const HttpRequest& req, const std::string& param,
                                                       bool caughtUp) {
    const auto started = clock_.Steady();
    HttpReply reply;
    try {
      if (health_.Starting()) throw ApiError::Starting();
      std::optional<SessionAccount> who;
      if (authenticated) who = RequireSession(req);
      reply = {200, "application/json", handler(Call{req, param, who ? &*who : nullptr, caughtUp})};
    } catch (...) {
      reply = Refusal(req, std::current_exception());
    }
    metrics_.Record(counters, reply.status, std::chrono::duration<double>(clock_.Steady() - started).count());
    return reply;
  };
  routes_.push_back({method, prefix, hasParam, suffix, runs, run, nullptr});
}

void BackendServer::ApiWrite(const std::string& path, const std::string& name, bool authenticated,
                             WriteHandler handler) {
  Metrics::Route& counters = metrics_.Register(name);
  auto commit = [this, &counters, authenticated, handler](const HttpRequest& req, const std::string& param,
                                                          HttpRespond respond) {
    const auto started = clock_.Steady();
    auto answer = [this, &counters, started, respond](HttpReply reply) {
      metrics_.Record(counters, reply.status, std::chrono::duration<double>(clock_.Steady() - started).count());
      respond(std::move(reply));
    };
    Write write;
    try {
      if (health_.Starting()) throw ApiError::Starting();
      std::optional<SessionAccount> who;
      if (authenticated) who = RequireSession(req);
      write = handler(Call{req, param, who ? &*who : nullptr, false});
      // Fail at once rather than wait out the time-out again; the watcher
      // tells when the store is back.
      if (health_.Away()) throw ApiError::StoreUnavailable();
    } catch (...) {
      return answer(Refusal(req, std::current_exception()));
    }
    committer_->Submit(write.key, std::move(write.work),
                       [this, req, answer, reply = std::move(write.reply), changes = write.changesBoards,
                        boards = std::move(write.boards)](std::exception_ptr failure) {
                         if (failure) return answer(Refusal(req, failure));
                         // Before the answer: a read after it must catch up.
                         if (changes && feed_) feed_->Changed(boards);
                         try {
                           answer({200, "application/json", reply()});
                         } catch (...) {
                           answer(Refusal(req, std::current_exception()));
                         }
                       });
  };
  routes_.push_back({"POST", path, false, "", Runs::kCommitted, nullptr, commit, authenticated});
}

// Rethrows the stored error to sort it by type; ApiError comes first because it is a
// std::exception too. Only database errors reach health_, where they can mark the store as away or
// unwritable. A full disk thus gives this client a 507 and sets off the watcher's test writes.
// Details of an unclassified failure go to the log and not to the client.
HttpReply BackendServer::Refusal(const HttpRequest& req, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiError& e) {
    return ErrorReply(e);
  } catch (const std::exception& e) {
    const bool store = dynamic_cast<const DatabaseError*>(&e) != nullptr;
    if (store) health_.Failed(e);
    switch (FaultOf(e)) {
      case StoreFault::kUnavailable:
        return ErrorReply(ApiError::StoreUnavailable());
      case StoreFault::kDiskFull:
        return ErrorReply(ApiError::InsufficientStorage());
      case StoreFault::kReadOnly:
        return ErrorReply(ApiError::StoreReadOnly());
      case StoreFault::kNone:
        break;
    }
    std::fprintf(stderr, "duel-backend: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(), e.what());
  } catch (...) {
    std::fprintf(stderr, "duel-backend: %s %s failed\n", req.method.c_str(), req.path.c_str());
  }
  return ErrorReply(ApiError::Internal());
}

void BackendServer::Register() {
  ApiWrite("/v1/login", "login", false, [this](const Call& call) { return Login(call.req); });
  ApiWrite("/v1/display-name", "display-name", true,
           [this](const Call& call) { return DisplayName(call.req, *call.who); });
  ApiWrite("/v1/statistics", "statistics", true, [this](const Call& call) { return Statistics(call.req, *call.who); });
  // For duel-relay: a match both devices agreed on. No session: the service
  // credential is checked instead.
  ApiWrite("/v1/relay/match-result", "match-result", false, [this](const Call& call) { return MatchResult(call.req); });
  // For duel-relay: whose session a token is, and the display name it starts with.
  Api("GET", "/v1/session", false, "", "session", true, Runs::kOnStoreThread,
      [this](const Call& call) { return Session(*call.who).dump(); });
  // A relay ticket for the caller's session, and its check for duel-relay.
  // The check needs no session: the ticket is all a relay is shown.
  Api("POST", "/v1/relay-ticket", false, "", "relay-ticket", true, Runs::kOnStoreThread,
      [this](const Call& call) { return IssueRelayTicket(*call.who).dump(); });
  Api("POST", "/v1/relay-ticket/check", false, "", "relay-ticket-check", false, Runs::kOnStoreThread,
      [this](const Call& call) { return CheckRelayTicket(call.req).dump(); });
  Api("GET", "/v1/leaderboards/", true, "", "leaderboard", true, Runs::kAfterFreshnessCheck,
      [this](const Call& call) { return TopList(call); });
  Api("GET", "/v1/leaderboards/", true, "/around-me", "around-me", true, Runs::kAfterFreshnessCheck,
      [this](const Call& call) { return AroundMe(call); });
  // Readiness and liveness read what the watcher and the requests learnt:
  // neither waits on the store.
  routes_.push_back({"GET", "/healthz", false, "", Runs::kOnLoop,
                     [this](const HttpRequest&, const std::string&, bool) { return Health(); }, nullptr});
  routes_.push_back({"GET", "/healthz/live", false, "", Runs::kOnLoop,
                     [](const HttpRequest&, const std::string&, bool) {
                       return HttpReply{200, "text/plain", "alive\n"};
                     },
                     nullptr});
  routes_.push_back({"GET", "/metrics", false, "", Runs::kOnLoop,
                     [this](const HttpRequest&, const std::string&, bool) { return MetricsText(); }, nullptr});
}

// Returns a pointer into routes_, which queued tasks and batches keep using, so the table may not
// change once requests arrive. param is written only for a matching route that has one.
const BackendServer::Route* BackendServer::Find(const HttpRequest& req, std::string& param) const {
  const std::string& path = req.path;
  for (const Route& route : routes_) {
    if (route.method != req.method) continue;
    if (!route.hasParam) {
      if (path == route.prefix) return &route;
      continue;
    }
    // For "/v1/leaderboards/Wins/around-me" the prefix has 17 characters and the suffix 10, so 31
    // - 27 = 4 characters remain: "Wins". A path no longer than the fixed parts has an empty
    // parameter and does not match.
    const std::size_t fixed = route.prefix.size() + route.suffix.size();
    if (path.size() <= fixed || path.compare(0, route.prefix.size(), route.prefix) != 0 ||
        path.compare(path.size() - route.suffix.size(), route.suffix.size(), route.suffix) != 0) {
      continue;
    }
    const std::string segment = path.substr(route.prefix.size(), path.size() - fixed);
    // This keeps the plain list route from taking "Wins/around-me" as a name, so the order of the
    // two routes does not matter. The test comes before decoding, so an escaped slash can still be
    // part of a name.
    if (segment.find('/') != std::string::npos) continue;
    // A malformed escape is left as it is: it names no statistic either way.
    param = PercentDecode(segment, false).value_or(segment);
    return &route;
  }
  return nullptr;
}

HttpReply BackendServer::Answer(const Route& route, const HttpRequest& req, const std::string& param, bool caughtUp) {
  try {
    return route.run(req, param, caughtUp);
  } catch (...) {
    // The routes turn every failure into a reply; this is the last guard, so
    // that no request is ever left without one.
    return ErrorReply(ApiError::Internal());
  }
}

void BackendServer::Serve(HttpRequest req, HttpRespond respond) {
  std::string param;
  const Route* route = Find(req, param);
  if (!route) return respond(ErrorReply(ApiError::NotFound()));
  switch (route->runs) {
    case Runs::kOnLoop:
      return respond(Answer(*route, req, param, false));
    case Runs::kOnStoreThread:
      // Work that may wait for the store leaves the event loop, which stays free for other
      // connections. The request is moved into the task because this function returns first.
      boost::asio::post(storeThreads_, [route, req = std::move(req), param = std::move(param),
                                        respond = std::move(respond)] { respond(Answer(*route, req, param, false)); });
      return;
    case Runs::kCommitted:
      // Checking a write only waits when its session must be looked up.
      if (!route->authenticated || SessionNeedsNoStore(req)) return route->commit(req, param, respond);
      boost::asio::post(storeThreads_, [route, req = std::move(req), param = std::move(param),
                                        respond = std::move(respond)] { route->commit(req, param, respond); });
      return;
    case Runs::kAfterFreshnessCheck: {
      std::shared_ptr<Batch> batch = pending_.lock();
      const bool first = !batch;
      if (first) {
        batch = std::make_shared<Batch>();
        pending_ = batch;
      }
      batch->push_back({route, std::move(req), std::move(param), std::move(respond)});
      if (first) {
        // The batch is closed before it is answered. A request that comes later then opens a new
        // one with its own check; joining this one would answer it from a check made before it
        // arrived. The task must run on the same thread, since pending_ belongs to the thread.
        HttpServer::Later([this, batch] {
          pending_.reset();
          AnswerAfterCheck(*batch);
        });
      }
      return;
    }
  }
}

void BackendServer::AnswerAfterCheck(Batch& batch) {
  // Every request of the batch arrived before this check starts, so one
  // check per statistic brings in every change committed before any of them.
  // Starting or away, there is no check: the routes answer 503, or from what
  // the trees held when the store went away.
  bool caughtUp = true;
  if (!health_.Starting() && !health_.Away()) {
    try {
      std::vector<const std::string*> stats;
      auto add = [&](const std::string* stat) {
        if (!stat || !options_.statistics.count(*stat)) return;
        bool seen = false;
        for (const std::string* held : stats) seen = seen || *held == *stat;
        if (!seen) stats.push_back(stat);
      };
      for (const Pending& pending : batch) {
        add(&pending.param);
        add(AlsoOf(pending.req));
      }
      std::optional<ConnectionPool::Lease> db;
      for (const std::string* stat : stats) CatchUpIfChanged(db, *stat);
    } catch (const std::exception& e) {
      if (FaultOf(e) == StoreFault::kUnavailable) {
        health_.Failed(e);
      } else {
        // Each request then checks on its own and reports the failure.
        caughtUp = false;
      }
    }
  }
  // Each request is answered on its own: one that fails, however it fails,
  // costs the others of the batch nothing.
  for (Pending& pending : batch) pending.respond(Answer(*pending.route, pending.req, pending.param, caughtUp));
}

void BackendServer::Freshen(const std::string& stat, bool caughtUp) {
  if (caughtUp || health_.Away()) return;
  try {
    std::optional<ConnectionPool::Lease> db;
    CatchUpIfChanged(db, stat);
  } catch (const std::exception& e) {
    if (FaultOf(e) != StoreFault::kUnavailable) throw;
    health_.Failed(e);
  }
}

void BackendServer::CatchUpIfChanged(std::optional<ConnectionPool::Lease>& db, const std::string& stat) {
  const ChangeFeed::Ticket ticket = feed_ ? feed_->Check(stat) : ChangeFeed::Ticket{};
  if (!ticket.needed) return;
  if (!db) db.emplace(pool_->Acquire());
  catchUps_.fetch_add(1, std::memory_order_relaxed);
  cache_->CatchUp(**db, stat);
  if (feed_) feed_->CaughtUp(stat, ticket);
}

// Starting and any known problem both give 503 with a retry delay, and the text tells them apart.
// The healthy reply replaces the whole object, so the Retry-After header goes with it.
HttpReply BackendServer::Health() {
  const std::string problem = health_.Problem();
  HttpReply reply{503, "text/plain", "", {{"Retry-After", "1"}}};
  if (health_.Starting()) {
    reply.body = problem.empty() ? "starting\n" : "starting: " + problem + "\n";
  } else if (!problem.empty()) {
    reply.body = "unavailable: " + problem + "\n";
  } else {
    reply = {200, "text/plain", "ok\n"};
  }
  return reply;
}

HttpReply BackendServer::MetricsText() {
  std::string text = metrics_.Render([this](std::string& out) {
    out += "# HELP duel_leaderboard_players Players holding a value, by statistic.\n";
    out += "# TYPE duel_leaderboard_players gauge\n";
    for (const auto& [name, policy] : options_.statistics) {
      out += "duel_leaderboard_players{statistic=\"" + name + "\"} " + std::to_string(cache_->Size(name)) + "\n";
    }
    out += "# HELP duel_leaderboard_catchups_total Freshness checks that asked the store for changes.\n";
    out += "# TYPE duel_leaderboard_catchups_total counter\n";
    out += "duel_leaderboard_catchups_total " + std::to_string(catchUps_.load(std::memory_order_relaxed)) + "\n";
    health_.RenderMetrics(out);
    if (checkpointer_) checkpointer_->RenderMetrics(out);
    if (feed_) {
      out +=
          "# HELP duel_change_notices_listening Whether the store's change notices are heard (1), so that a list\n"
          "# request catches up only when a board changed, or every request catches up (0).\n";
      out += "# TYPE duel_change_notices_listening gauge\n";
      out += std::string("duel_change_notices_listening ") + (feed_->Listening() ? "1" : "0") + "\n";
    }
  });
  return {200, "text/plain; version=0.0.4", std::move(text)};
}

// Checks only the form, without a lookup: "Bearer " at the very start, then exactly 64 lowercase
// hex digits, 71 characters in all. Uppercase digits are turned away too.
std::optional<std::string> BackendServer::WellFormedToken(const HttpRequest& req) {
  const std::string& header = req.authorization;
  const std::string prefix = "Bearer ";
  if (header.rfind(prefix, 0) != 0) return std::nullopt;
  std::string token = header.substr(prefix.size());
  // Our tokens are 64 hex digits; anything else cannot be one.
  if (token.size() != 64 || token.find_first_not_of("0123456789abcdef") != std::string::npos) return std::nullopt;
  return token;
}

// Decides whether a write may be checked on the event loop. A missing or malformed token counts as
// needing no store, because RequireSession refuses it without a lookup.
bool BackendServer::SessionNeedsNoStore(const HttpRequest& req) {
  auto token = WellFormedToken(req);
  if (!token) return true;
  bool known = false;
  store_->Remembered(*token, clock_.NowSeconds(), known);
  return known;
}

SessionAccount BackendServer::RequireSession(const HttpRequest& req) {
  if (req.authorization.rfind("Bearer ", 0) != 0) {
    throw ApiError::NotAuthenticated("missing \"Authorization: Bearer\" header");
  }
  auto token = WellFormedToken(req);
  std::optional<SessionAccount> who;
  if (token) {
    const std::int64_t now = clock_.NowSeconds();
    // Most requests come with a session this copy has seen: no store connection for those.
    bool known = false;
    who = store_->Remembered(*token, now, known);
    if (!known) {
      // An unknown token during an outage gives 503 and not 401: the session may well be valid,
      // and a 401 would send the player to log in again for nothing.
      if (health_.Away()) throw ApiError::StoreUnavailable();
      auto db = pool_->Acquire();
      who = store_->Authenticate(*db, *token, now);
    }
  }
  if (!who) throw ApiError::NotAuthenticated("the session token is not valid or has expired; log in again");
  return *who;
}

BackendServer::Write BackendServer::Login(const HttpRequest& req) {
  if (!logins_.Allow(req.remoteAddress, clock_.Steady())) throw ApiError::TooManyRequests();
  json body = ParseJsonObject(req.body);
  std::string customId = RequireString(body, "customId");
  bool create = OptionalBool(body, "createAccount", false);
  bool profile = OptionalBool(body, "getPlayerProfile", false);
  std::size_t length = CodePointCount(customId);
  if (length == 0 || length > kMaxCustomIdLength) {
    throw ApiError::InvalidParameter("customId must have 1 to " + std::to_string(kMaxCustomIdLength) + " characters");
  }
  // "X\u0000other" must not log into "X" where the store's text ends at a NUL,
  // nor may two devices' identifiers differ only by what nobody can see.
  if (HasControlCharacter(customId)) throw ApiError::InvalidParameter("customId may not contain control characters");
  auto outcome = std::make_shared<LoginOutcome>();
  const std::int64_t now = clock_.NowSeconds();
  return {std::hash<std::string>()(customId),
          [this, outcome, customId, create, now](DatabaseConnection& db) {
            store_->Login(db, customId, create, now, *outcome);
          },
          [outcome, profile] {
            json out = {{"accountId", outcome->publicId},
                        {"sessionToken", outcome->sessionToken},
                        {"newlyCreated", outcome->newlyCreated}};
            if (profile) {
              out["profile"] = json::object();
              if (outcome->displayName) out["profile"]["displayName"] = *outcome->displayName;
            }
            return out.dump();
          },
          false,
          {}};
}

BackendServer::Write BackendServer::DisplayName(const HttpRequest& req, const SessionAccount& who) {
  json body = ParseJsonObject(req.body);
  const std::string name = NormalizedDisplayName(RequireString(body, "displayName"));
  if (auto problem = DisplayNameProblem(name)) throw ApiError::InvalidDisplayName(*problem);
  const std::int64_t account = who.account;
  return {static_cast<std::uint64_t>(account),
          [this, account, name](DatabaseConnection& db) { store_->SetDisplayName(db, account, name); },
          [name] {
            return json{{"displayName", name}}.dump();
          },
          true,
          {}};
}

// Needs the store even for a remembered session, since the name is not kept with it; hence its
// route runs on a store thread.
json BackendServer::Session(const SessionAccount& who) {
  auto db = pool_->Acquire();
  json out = {{"accountId", who.publicId}};
  if (auto name = store_->DisplayNameOf(*db, who.account)) out["displayName"] = *name;
  return out;
}

json BackendServer::IssueRelayTicket(const SessionAccount& who) {
  const std::int64_t expiresAt = clock_.NowSeconds() + options_.relayTicketSeconds;
  return {{"ticket", ticketKey_.Issue(who.account, who.publicId, expiresAt)},
          {"expiresInSeconds", options_.relayTicketSeconds}};
}

json BackendServer::CheckRelayTicket(const HttpRequest& req) {
  json body = ParseJsonObject(req.body);
  auto holder = ticketKey_.Check(RequireString(body, "ticket"), clock_.NowSeconds());
  if (!holder) throw ApiError::NotAuthenticated("the relay ticket is not valid or has expired");
  if (health_.Away()) throw ApiError::StoreUnavailable();
  auto db = pool_->Acquire();
  json out = {{"accountId", holder->publicId}, {"rating", store_->RatingOf(*db, holder->account)}};
  if (auto name = store_->DisplayNameOf(*db, holder->account)) out["displayName"] = *name;
  return out;
}

BackendServer::Write BackendServer::Statistics(const HttpRequest& req, const SessionAccount& who) {
  json body = ParseJsonObject(req.body);
  auto it = body.find("statistics");
  if (it == body.end() || !it->is_array()) throw ApiError::InvalidParameter("field \"statistics\" must be a list");
  if (it->empty() || it->size() > kMaxReportsPerRequest) {
    throw ApiError::InvalidParameter("\"statistics\" must hold 1 to " + std::to_string(kMaxReportsPerRequest) +
                                     " updates");
  }
  std::vector<StatisticReport> reports;
  std::set<std::string> seen;
  for (const auto& item : *it) {
    if (!item.is_object()) throw ApiError::InvalidParameter("each statistic update must be an object");
    StatisticReport report{RequireString(item, "name"), 0};
    auto value = item.find("value");
    if (value == item.end()) throw ApiError::InvalidParameter("missing field \"value\" of " + report.name);
    report.value = RequireInt32(*value, "the value of " + report.name);
    if (!options_.statistics.count(report.name)) throw ApiError::UnknownStatistic(report.name);
    // The rating is the relay's alone in every set-up: no device computes one.
    if ((relayCredential_ && IsOnlineStatistic(report.name)) || report.name == kOnlineRating) {
      throw ApiError::WitnessedStatistic(report.name);
    }
    if (!seen.insert(report.name).second) {
      throw ApiError::InvalidParameter("statistic \"" + report.name + "\" appears twice");
    }
    reports.push_back(report);
  }
  const std::int64_t account = who.account;
  std::vector<std::string> boards;
  for (const auto& report : reports) boards.push_back(report.name);
  return {static_cast<std::uint64_t>(account),
          [this, account, reports = std::move(reports)](DatabaseConnection& db) {
            store_->UpdateStatistics(db, account, reports);
          },
          [] { return json::object().dump(); }, true, std::move(boards)};
}

BackendServer::Write BackendServer::MatchResult(const HttpRequest& req) {
  // Without a credential nobody can prove to be the relay.
  if (!relayCredential_ || !relayCredential_->Admits(req.authorization)) throw ApiError::NotTheRelay();
  json body = ParseJsonObject(req.body);
  WitnessedMatch match{RequireString(body, "matchId"), RequireString(body, "winner"), RequireString(body, "loser")};
  // The relay's keys are 32 hex digits; the limit keeps the stored key small.
  if (match.matchId.empty() || match.matchId.size() > 64 || HasControlCharacter(match.matchId) ||
      !IsValidUtf8(match.matchId)) {
    throw ApiError::InvalidParameter("matchId must have 1 to 64 characters");
  }
  if (match.winner == match.loser) throw ApiError::InvalidParameter("winner and loser must be two accounts");
  auto applied = std::make_shared<bool>(false);
  const std::int64_t now = clock_.NowSeconds();
  return {
      std::hash<std::string>()(match.matchId),
      [this, applied, match, now](DatabaseConnection& db) { *applied = store_->RecordWitnessedMatch(db, match, now); },
      [applied] {
        return json{{"applied", *applied}}.dump();
      },
      // Both players' online boards move.
      true,
      {kOnlineWins, kOnlineLosses, kOnlineBestStreak, kOnlineRating}};
}

void BackendServer::RequireStatistic(const std::string& stat, const char* where) const {
  // A decoded path or query may hold any bytes; only text can be named back in a reply.
  if (!IsValidUtf8(stat))
    throw ApiError::InvalidParameter(std::string("the statistic name ") + where + " is not valid UTF-8");
  if (!options_.statistics.count(stat)) throw ApiError::UnknownStatistic(stat);
}

const std::string* BackendServer::FreshenList(const Call& call) {
  const std::string* also = AlsoOf(call.req);
  if (also) RequireStatistic(*also, "in \"also\"");
  Freshen(call.param, call.caughtUp);
  if (also) Freshen(*also, call.caughtUp);
  return also;
}

std::string BackendServer::TopList(const Call& call) {
  const std::string& stat = call.param;
  RequireStatistic(stat);
  std::int64_t start = QueryInteger(call.req.params, "start", 0, 0, std::numeric_limits<std::int32_t>::max());
  std::int64_t max = QueryInteger(call.req.params, "max", 10, 1, kMaxResults);
  const std::string* also = FreshenList(call);
  ListJson entries = ListJson::array();
  entries.get_ref<ListJson::array_t&>().reserve(static_cast<std::size_t>(max));
  cache_->Top(stat, start, max, Into(entries), also);
  return EntriesText(std::move(entries));
}

std::string BackendServer::AroundMe(const Call& call) {
  const std::string& stat = call.param;
  const SessionAccount& who = *call.who;
  RequireStatistic(stat);
  std::int64_t max = QueryInteger(call.req.params, "max", 10, 1, kMaxResults);
  const std::string* also = FreshenList(call);
  ListJson entries = ListJson::array();
  entries.get_ref<ListJson::array_t&>().reserve(static_cast<std::size_t>(max));
  LeaderboardCache::CallerPlace place = cache_->Around(stat, who.account, max, Into(entries), also);
  if (!place.listed) {
    // The caller's name is in no tree: only the store can tell it.
    if (health_.Away()) throw ApiError::StoreUnavailable();
    auto db = pool_->Acquire();
    AddEntry(entries, place.position, who.publicId, store_->DisplayNameOf(*db, who.account), 0, place.also);
  }
  return EntriesText(std::move(entries));
}

}  // namespace server
