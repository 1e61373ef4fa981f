#include "server/backend_server.h"

#include <chrono>
#include <limits>
#include <cstdio>
#include <set>

#include "server/api_error.h"
#include "server/display_name.h"
#include "server/postgres_connection.h"
#include "server/request_fields.h"
#include "server/schema.h"
#include "server/sqlite_connection.h"

namespace server {
namespace {

using nlohmann::json;

constexpr std::int64_t kMaxResults = 100;
constexpr std::size_t kMaxCustomIdLength = 100;
constexpr std::size_t kMaxReportsPerRequest = 32;

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

void WriteError(httplib::Response& res, const ApiError& error) {
  res.status = error.status();
  json body = {{"error", {{"code", error.code()}, {"name", error.name()}, {"message", error.what()}}}};
  res.set_content(body.dump(), "application/json");
}

json EntryJson(const LeaderboardCache::Entry& entry) {
  json out = {{"position", entry.position}, {"accountId", entry.publicId}, {"value", entry.value}};
  if (entry.displayName) out["displayName"] = *entry.displayName;
  return out;
}

}  // namespace

BackendServer::BackendServer(const ServerOptions& options)
    : options_(options), logins_(options.loginsPerMinute) {
  const std::string database = options_.database;
  ConnectionPool::Factory factory;
  if (IsPostgresUrl(database)) {
    factory = [database] { return std::make_unique<PostgresConnection>(database); };
  } else {
    factory = [database] { return std::make_unique<SqliteConnection>(database); };
  }
  pool_ = std::make_unique<ConnectionPool>(factory, static_cast<std::size_t>(options_.threads) + 1);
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
}

BackendServer::~BackendServer() = default;

int BackendServer::Bind() {
  if (options_.port == 0) return http_.bind_to_any_port(options_.host);
  return http_.bind_to_port(options_.host, options_.port) ? options_.port : -1;
}

bool BackendServer::Run() { return http_.listen_after_bind(); }

void BackendServer::Stop() { http_.stop(); }

void BackendServer::Route(const std::string& method, const std::string& pattern, const std::string& name,
                          bool authenticated,
                          std::function<json(const httplib::Request&, const SessionAccount*)> handler) {
  auto wrapped = [this, name, authenticated, handler](const httplib::Request& req, httplib::Response& res) {
    const auto started = std::chrono::steady_clock::now();
    try {
      std::optional<SessionAccount> who;
      if (authenticated) who = RequireSession(req);
      json body = handler(req, who ? &*who : nullptr);
      res.status = 200;
      res.set_content(body.dump(), "application/json");
    } catch (const ApiError& e) {
      WriteError(res, e);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "duel-backend: %s %s failed: %s\n", req.method.c_str(), req.path.c_str(), e.what());
      WriteError(res, ApiError::Internal());
    }
    metrics_.Record(name, res.status,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  };
  if (method == "GET") http_.Get(pattern, wrapped);
  if (method == "POST") http_.Post(pattern, wrapped);
}

void BackendServer::Register() {
  http_.new_task_queue = [n = options_.threads] { return new httplib::ThreadPool(static_cast<std::size_t>(n)); };
  http_.set_payload_max_length(options_.maxBodyBytes);
  http_.set_keep_alive_max_count(10000);
  http_.set_keep_alive_timeout(2);
  http_.set_read_timeout(5);
  http_.set_write_timeout(5);
  http_.set_tcp_nodelay(true);

  Route("POST", "/v1/login", "login", false, [this](const auto& req, const SessionAccount*) { return Login(req); });
  Route("POST", "/v1/display-name", "display-name", true,
        [this](const auto& req, const SessionAccount* who) { return DisplayName(req, *who); });
  Route("POST", "/v1/statistics", "statistics", true,
        [this](const auto& req, const SessionAccount* who) { return Statistics(req, *who); });
  Route("GET", R"(/v1/leaderboards/([^/]+))", "leaderboard", true,
        [this](const auto& req, const SessionAccount*) { return TopList(req); });
  Route("GET", R"(/v1/leaderboards/([^/]+)/around-me)", "around-me", true,
        [this](const auto& req, const SessionAccount* who) { return AroundMe(req, *who); });

  http_.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
    try {
      auto db = pool_->Acquire();
      db->Exec("SELECT 1");
      res.set_content("ok\n", "text/plain");
    } catch (const std::exception& e) {
      res.status = 503;
      res.set_content(std::string("store unavailable: ") + e.what() + "\n", "text/plain");
    }
  });
  http_.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
    std::string text = metrics_.Render([this](std::string& out) {
      out += "# HELP duel_leaderboard_players Players holding a value, by statistic.\n";
      out += "# TYPE duel_leaderboard_players gauge\n";
      for (const auto& [name, policy] : options_.statistics) {
        out += "duel_leaderboard_players{statistic=\"" + name + "\"} " + std::to_string(cache_->Size(name)) + "\n";
      }
    });
    res.set_content(text, "text/plain; version=0.0.4");
  });
  // Replies that the HTTP layer makes on its own (no route, body too large,
  // unreadable request) get the same error body as ours.
  http_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 404) {
      WriteError(res, ApiError::NotFound());
    } else if (res.status == 413) {
      WriteError(res, ApiError::PayloadTooLarge());
    } else if (res.status >= 500) {
      WriteError(res, ApiError::Internal());
    } else {
      WriteError(res, ApiError(res.status, 1000, "InvalidRequest", "the HTTP request could not be read"));
    }
  });
}

SessionAccount BackendServer::RequireSession(const httplib::Request& req) {
  const std::string header = req.get_header_value("Authorization");
  const std::string prefix = "Bearer ";
  if (header.rfind(prefix, 0) != 0) throw ApiError::NotAuthenticated("missing \"Authorization: Bearer\" header");
  const std::string token = header.substr(prefix.size());
  // Our tokens are 64 hex digits; anything else cannot be one.
  bool wellFormed = token.size() == 64 && token.find_first_not_of("0123456789abcdef") == std::string::npos;
  std::optional<SessionAccount> who;
  if (wellFormed) {
    auto db = pool_->Acquire();
    who = store_->Authenticate(*db, token, NowSeconds());
  }
  if (!who) throw ApiError::NotAuthenticated("the session token is not valid or has expired; log in again");
  return *who;
}

json BackendServer::Login(const httplib::Request& req) {
  if (!logins_.Allow(req.remote_addr, std::chrono::steady_clock::now())) throw ApiError::TooManyRequests();
  json body = ParseJsonObject(req.body);
  std::string customId = RequireString(body, "customId");
  bool create = OptionalBool(body, "createAccount", false);
  bool profile = OptionalBool(body, "getPlayerProfile", false);
  std::size_t length = CodePointCount(customId);
  if (length == 0 || length > kMaxCustomIdLength) {
    throw ApiError::InvalidParameter("customId must have 1 to " + std::to_string(kMaxCustomIdLength) + " characters");
  }
  auto db = pool_->Acquire();
  LoginOutcome outcome = store_->Login(*db, customId, create, NowSeconds());
  json out = {{"accountId", outcome.publicId},
              {"sessionToken", outcome.sessionToken},
              {"newlyCreated", outcome.newlyCreated}};
  if (profile) {
    out["profile"] = json::object();
    if (outcome.displayName) out["profile"]["displayName"] = *outcome.displayName;
  }
  return out;
}

json BackendServer::DisplayName(const httplib::Request& req, const SessionAccount& who) {
  json body = ParseJsonObject(req.body);
  std::string name = RequireString(body, "displayName");
  if (auto problem = DisplayNameProblem(name)) throw ApiError::InvalidDisplayName(*problem);
  auto db = pool_->Acquire();
  store_->SetDisplayName(*db, who.account, name);
  return {{"displayName", name}};
}

json BackendServer::Statistics(const httplib::Request& req, const SessionAccount& who) {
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

std::string BackendServer::StatisticFromPath(const httplib::Request& req) const {
  std::string stat = req.matches[1];
  if (!options_.statistics.count(stat)) throw ApiError::UnknownStatistic(stat);
  return stat;
}

json BackendServer::TopList(const httplib::Request& req) {
  std::string stat = StatisticFromPath(req);
  std::int64_t start = QueryInteger(req.params, "start", 0, 0, std::numeric_limits<std::int32_t>::max());
  std::int64_t max = QueryInteger(req.params, "max", 10, 1, kMaxResults);
  {
    auto db = pool_->Acquire();
    cache_->CatchUp(*db, stat);
  }
  json entries = json::array();
  for (const auto& entry : cache_->Top(stat, start, max)) entries.push_back(EntryJson(entry));
  return {{"entries", entries}};
}

json BackendServer::AroundMe(const httplib::Request& req, const SessionAccount& who) {
  std::string stat = StatisticFromPath(req);
  std::int64_t max = QueryInteger(req.params, "max", 10, 1, kMaxResults);
  auto db = pool_->Acquire();
  cache_->CatchUp(*db, stat);
  LeaderboardCache::Window window = cache_->Around(stat, who.account, max);
  json entries = json::array();
  for (const auto& entry : window.entries) entries.push_back(EntryJson(entry));
  if (!window.callerListed) {
    entries.push_back(EntryJson(
        {window.callerPosition, who.account, who.publicId, store_->DisplayNameOf(*db, who.account), 0}));
  }
  return {{"entries", entries}};
}

}  // namespace server
