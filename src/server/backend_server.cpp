#include "server/backend_server.h"

#include <boost/asio/post.hpp>

#include <chrono>
#include <cstdio>
#include <limits>
#include <set>

#include "server/api_error.h"
#include "server/descriptor_limit.h"
#include "server/display_name.h"
#include "server/error_reply.h"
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

// Lists are the hot path: an ordered object (a small vector) costs fewer
// allocations than a sorted one, and keys go in sorted order so the text is
// the same.
using ListJson = nlohmann::ordered_json;

void AddEntry(ListJson& entries, std::int64_t position, const std::string& publicId,
              const std::optional<std::string>& displayName, std::int32_t value) {
  ListJson& entry = entries.emplace_back(ListJson::object());
  auto& fields = entry.get_ref<ListJson::object_t&>();
  fields.reserve(4);
  fields.emplace_back("accountId", publicId);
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
    AddEntry(entries, e.position, e.publicId, e.displayName, e.value);
  };
}

}  // namespace

BackendServer::BackendServer(const ServerOptions& options, const Clock& clock)
    : options_(options),
      clock_(clock),
      logins_(options.loginsPerMinute),
      storeThreads_(static_cast<std::size_t>(options.threads)) {
  const std::string database = options_.database;
  ConnectionPool::Factory factory;
  if (IsPostgresUrl(database)) {
    factory = [database] { return std::make_unique<PostgresConnection>(database); };
  } else {
    factory = [database] { return std::make_unique<SqliteConnection>(database); };
  }
  // Each event loop and each store thread holds at most one connection at a
  // time, so a loop never waits for one.
  const std::size_t storeConnections = 2 * static_cast<std::size_t>(options_.threads) + 1;
  pool_ = std::make_unique<ConnectionPool>(factory, storeConnections);
  std::vector<std::string> names;
  for (const auto& [name, policy] : options_.statistics) names.push_back(name);
  {
    auto db = pool_->Acquire();
    MigrateSchema(*db);
    EnsureStatisticCounters(*db, names);
    cache_ = std::make_unique<LeaderboardCache>(names);
    for (const auto& name : names) cache_->CatchUp(*db, name);
  }
  store_ = std::make_unique<AccountStore>(options_.statistics, options_.sessionSeconds);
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
}

BackendServer::~BackendServer() {
  if (http_) http_->Stop();
  storeThreads_.join();
}

int BackendServer::Bind() { return http_->Bind(options_.host, options_.port); }

bool BackendServer::Run() {
  http_->Run();
  // The loops are stopped, so no new store task comes; the queued ones
  // finish, each committing whole or not at all.
  storeThreads_.join();
  return true;
}

void BackendServer::Stop() { http_->Stop(); }

thread_local std::weak_ptr<BackendServer::Batch> BackendServer::pending_;

void BackendServer::Api(const std::string& method, const std::string& prefix, bool hasParam, const std::string& suffix,
                        const std::string& name, bool authenticated, Runs runs, ApiHandler handler) {
  Metrics::Route& counters = metrics_.Register(name);
  auto run = [this, &counters, authenticated, handler](const HttpRequest& req, const std::string& param,
                                                       bool caughtUp) {
    const auto started = clock_.Steady();
    HttpReply reply;
    try {
      std::optional<SessionAccount> who;
      if (authenticated) who = RequireSession(req);
      reply = {200, "application/json", handler(Call{req, param, who ? &*who : nullptr, caughtUp})};
    } catch (const ApiError& e) {
      reply = ErrorReply(e);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "duel-backend: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(), e.what());
      reply = ErrorReply(ApiError::Internal());
    }
    metrics_.Record(counters, reply.status, std::chrono::duration<double>(clock_.Steady() - started).count());
    return reply;
  };
  routes_.push_back({method, prefix, hasParam, suffix, runs, run});
}

void BackendServer::Register() {
  Api("POST", "/v1/login", false, "", "login", false, Runs::kOnStoreThread,
      [this](const Call& call) { return Login(call.req).dump(); });
  Api("POST", "/v1/display-name", false, "", "display-name", true, Runs::kOnStoreThread,
      [this](const Call& call) { return DisplayName(call.req, *call.who).dump(); });
  // For duel-relay: whose session a token is, and the display name it starts with.
  Api("GET", "/v1/session", false, "", "session", true, Runs::kOnStoreThread,
      [this](const Call& call) { return Session(*call.who).dump(); });
  Api("POST", "/v1/statistics", false, "", "statistics", true, Runs::kOnStoreThread,
      [this](const Call& call) { return Statistics(call.req, *call.who).dump(); });
  Api("GET", "/v1/leaderboards/", true, "", "leaderboard", true, Runs::kAfterFreshnessCheck,
      [this](const Call& call) { return TopList(call); });
  Api("GET", "/v1/leaderboards/", true, "/around-me", "around-me", true, Runs::kAfterFreshnessCheck,
      [this](const Call& call) { return AroundMe(call); });
  // A store that cannot be reached may take a while to say so.
  routes_.push_back({"GET", "/healthz", false, "", Runs::kOnStoreThread,
                     [this](const HttpRequest&, const std::string&, bool) { return Health(); }});
  routes_.push_back({"GET", "/metrics", false, "", Runs::kOnLoop,
                     [this](const HttpRequest&, const std::string&, bool) { return MetricsText(); }});
}

const BackendServer::Route* BackendServer::Find(const HttpRequest& req, std::string& param) const {
  const std::string& path = req.path;
  for (const Route& route : routes_) {
    if (route.method != req.method) continue;
    if (!route.hasParam) {
      if (path == route.prefix) return &route;
      continue;
    }
    const std::size_t fixed = route.prefix.size() + route.suffix.size();
    if (path.size() <= fixed || path.compare(0, route.prefix.size(), route.prefix) != 0 ||
        path.compare(path.size() - route.suffix.size(), route.suffix.size(), route.suffix) != 0) {
      continue;
    }
    const std::string segment = path.substr(route.prefix.size(), path.size() - fixed);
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
      boost::asio::post(storeThreads_, [route, req = std::move(req), param = std::move(param),
                                        respond = std::move(respond)] { respond(Answer(*route, req, param, false)); });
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
  bool caughtUp = true;
  try {
    std::vector<const std::string*> stats;
    for (const Pending& pending : batch) {
      if (!options_.statistics.count(pending.param)) continue;
      bool seen = false;
      for (const std::string* stat : stats) seen = seen || *stat == pending.param;
      if (!seen) stats.push_back(&pending.param);
    }
    if (!stats.empty()) {
      auto db = pool_->Acquire();
      for (const std::string* stat : stats) cache_->CatchUp(*db, *stat);
    }
  } catch (const std::exception&) {
    // Each request then checks on its own and reports the failure.
    caughtUp = false;
  }
  // Each request is answered on its own: one that fails, however it fails,
  // costs the others of the batch nothing.
  for (Pending& pending : batch) pending.respond(Answer(*pending.route, pending.req, pending.param, caughtUp));
}

HttpReply BackendServer::Health() {
  try {
    auto db = pool_->Acquire();
    db->Exec("SELECT 1");
    return {200, "text/plain", "ok\n"};
  } catch (const std::exception& e) {
    return {503, "text/plain", std::string("store unavailable: ") + e.what() + "\n"};
  }
}

HttpReply BackendServer::MetricsText() {
  std::string text = metrics_.Render([this](std::string& out) {
    out += "# HELP duel_leaderboard_players Players holding a value, by statistic.\n";
    out += "# TYPE duel_leaderboard_players gauge\n";
    for (const auto& [name, policy] : options_.statistics) {
      out += "duel_leaderboard_players{statistic=\"" + name + "\"} " + std::to_string(cache_->Size(name)) + "\n";
    }
  });
  return {200, "text/plain; version=0.0.4", std::move(text)};
}

SessionAccount BackendServer::RequireSession(const HttpRequest& req) {
  const std::string& header = req.authorization;
  const std::string prefix = "Bearer ";
  if (header.rfind(prefix, 0) != 0) throw ApiError::NotAuthenticated("missing \"Authorization: Bearer\" header");
  const std::string token = header.substr(prefix.size());
  // Our tokens are 64 hex digits; anything else cannot be one.
  bool wellFormed = token.size() == 64 && token.find_first_not_of("0123456789abcdef") == std::string::npos;
  std::optional<SessionAccount> who;
  if (wellFormed) {
    const std::int64_t now = clock_.NowSeconds();
    // Most requests come with a session this copy has seen: no store connection for those.
    bool known = false;
    who = store_->Remembered(token, now, known);
    if (!known) {
      auto db = pool_->Acquire();
      who = store_->Authenticate(*db, token, now);
    }
  }
  if (!who) throw ApiError::NotAuthenticated("the session token is not valid or has expired; log in again");
  return *who;
}

json BackendServer::Login(const HttpRequest& req) {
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
  auto db = pool_->Acquire();
  LoginOutcome outcome = store_->Login(*db, customId, create, clock_.NowSeconds());
  json out = {
      {"accountId", outcome.publicId}, {"sessionToken", outcome.sessionToken}, {"newlyCreated", outcome.newlyCreated}};
  if (profile) {
    out["profile"] = json::object();
    if (outcome.displayName) out["profile"]["displayName"] = *outcome.displayName;
  }
  return out;
}

json BackendServer::DisplayName(const HttpRequest& req, const SessionAccount& who) {
  json body = ParseJsonObject(req.body);
  std::string name = RequireString(body, "displayName");
  if (auto problem = DisplayNameProblem(name)) throw ApiError::InvalidDisplayName(*problem);
  auto db = pool_->Acquire();
  store_->SetDisplayName(*db, who.account, name);
  return {{"displayName", name}};
}

json BackendServer::Session(const SessionAccount& who) {
  auto db = pool_->Acquire();
  json out = {{"accountId", who.publicId}};
  if (auto name = store_->DisplayNameOf(*db, who.account)) out["displayName"] = *name;
  return out;
}

json BackendServer::Statistics(const HttpRequest& req, const SessionAccount& who) {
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
    if (!seen.insert(report.name).second) {
      throw ApiError::InvalidParameter("statistic \"" + report.name + "\" appears twice");
    }
    reports.push_back(report);
  }
  auto db = pool_->Acquire();
  store_->UpdateStatistics(*db, who.account, std::move(reports));
  return json::object();
}

void BackendServer::RequireStatistic(const std::string& stat) const {
  // A decoded path may hold any bytes; only text can be named back in a reply.
  if (!IsValidUtf8(stat)) throw ApiError::InvalidParameter("the statistic name in the path is not valid UTF-8");
  if (!options_.statistics.count(stat)) throw ApiError::UnknownStatistic(stat);
}

std::string BackendServer::TopList(const Call& call) {
  const std::string& stat = call.param;
  RequireStatistic(stat);
  std::int64_t start = QueryInteger(call.req.params, "start", 0, 0, std::numeric_limits<std::int32_t>::max());
  std::int64_t max = QueryInteger(call.req.params, "max", 10, 1, kMaxResults);
  if (!call.caughtUp) {
    auto db = pool_->Acquire();
    cache_->CatchUp(*db, stat);
  }
  ListJson entries = ListJson::array();
  entries.get_ref<ListJson::array_t&>().reserve(static_cast<std::size_t>(max));
  cache_->Top(stat, start, max, Into(entries));
  return EntriesText(std::move(entries));
}

std::string BackendServer::AroundMe(const Call& call) {
  const std::string& stat = call.param;
  const SessionAccount& who = *call.who;
  RequireStatistic(stat);
  std::int64_t max = QueryInteger(call.req.params, "max", 10, 1, kMaxResults);
  if (!call.caughtUp) {
    auto db = pool_->Acquire();
    cache_->CatchUp(*db, stat);
  }
  ListJson entries = ListJson::array();
  entries.get_ref<ListJson::array_t&>().reserve(static_cast<std::size_t>(max));
  LeaderboardCache::CallerPlace place = cache_->Around(stat, who.account, max, Into(entries));
  if (!place.listed) {
    auto db = pool_->Acquire();
    AddEntry(entries, place.position, who.publicId, store_->DisplayNameOf(*db, who.account), 0);
  }
  return EntriesText(std::move(entries));
}

}  // namespace server
