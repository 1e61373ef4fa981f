// Load test of duel-backend on loopback, with a Redis sorted set doing the
// same around-me work for comparison. Run by hand; see docs/backend.md.
//
//   duel_backend_bench [--players N] [--seconds S] [--threads T] [--concurrency 1,4,16,64]
//                      [--database postgresql://...]
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "load_runner.h"
#include "redis_leaderboard.h"
#include "server/backend_process.h"
#include "server/display_name.h"
#include "server/postgres_connection.h"
#include "server/server_options.h"
#include "server/sqlite_connection.h"
#include "wrk_run.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
const std::string kStat = "SHIKATSUwins";

// Prefix and number; written out because g++ 12 warns falsely on "literal" + std::string.
inline std::string Named(const char* prefix, std::size_t number) {
  std::string out(prefix);
  out += std::to_string(number);
  return out;
}

struct Settings {
  std::size_t players = 1000000;
  int seconds = 5;
  int threads = 4;
  std::vector<int> concurrency = {1, 4, 16, 64};
  std::string database;  // empty: SQLite in a temporary folder
};

Settings ParseArgs(int argc, char** argv) {
  Settings s;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i], value = argv[i + 1];
    if (option == "--players")
      s.players = std::stoul(value);
    else if (option == "--seconds")
      s.seconds = std::max(1, std::min(60, std::stoi(value)));
    else if (option == "--threads")
      s.threads = std::stoi(value);
    else if (option == "--database")
      s.database = value;
    else if (option == "--concurrency") {
      s.concurrency.clear();
      std::stringstream list(value);
      for (std::string item; std::getline(list, item, ',');)
        s.concurrency.push_back(std::max(1, std::min(256, std::stoi(item))));
    } else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      std::exit(2);
    }
  }
  return s;
}

int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// The players, written straight into the store the server will open: the
// same rows the service itself writes, in one transaction.
void Seed(server::DatabaseConnection& db, const std::vector<std::int32_t>& values) {
  server::InTransaction(db, true, [&] {
    for (std::size_t i = 0; i < values.size(); ++i) {
      auto id = static_cast<std::int64_t>(i + 1);
      std::string name = Named("Player ", i);
      db.Exec(
          "INSERT INTO accounts (id, public_id, custom_id, display_name, name_key, name_seq, created_at)"
          " VALUES ($1, $2, $3, $4, $5, 0, 0)",
          {id, Named("b", i), Named("bench-", i), name, server::DisplayNameKey(name)});
      db.Exec("INSERT INTO scores (stat, account_id, value, seq) VALUES ($1, $2, $3, $4)",
              {kStat, id, static_cast<std::int64_t>(values[i]), id});
    }
    db.Exec("UPDATE counters SET value = $1 WHERE name = $2",
            {static_cast<std::int64_t>(values.size()), "stat:" + kStat});
    if (db.Dialect() == server::SqlDialect::kPostgres) {
      db.Exec("SELECT setval(pg_get_serial_sequence('accounts', 'id'), $1)",
              {static_cast<std::int64_t>(values.size())});
    }
  });
}

std::unique_ptr<server::DatabaseConnection> Open(const std::string& database) {
  if (server::IsPostgresUrl(database)) return std::make_unique<server::PostgresConnection>(database);
  return std::make_unique<server::SqliteConnection>(database);
}

std::unique_ptr<httplib::Client> NewClient(int port) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  client->set_read_timeout(10);
  return client;
}

pid_t StartRedis(int port) {
  std::string portText = std::to_string(port);
  std::vector<std::string> args = {"redis-server", "--port", portText,           "--bind", "127.0.0.1",  "--save", "",
                                   "--appendonly", "no",     "--protected-mode", "yes",    "--loglevel", "warning"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "redis-server", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings = ParseArgs(argc, argv);
  const auto duration = std::chrono::milliseconds(settings.seconds * 1000);
  const auto dir =
      std::filesystem::temp_directory_path() / Named("duel-backend-bench-", static_cast<std::size_t>(getpid()));
  std::filesystem::create_directories(dir);
  std::string database = settings.database.empty() ? (dir / "bench.sqlite3").string() : settings.database;
  std::printf("duel-backend load test: %zu players, %d server threads, %d s per run, store %s\n", settings.players,
              settings.threads, settings.seconds, server::IsPostgresUrl(database) ? "postgresql" : "sqlite");

  std::mt19937 random(20240601);
  std::uniform_int_distribution<std::int32_t> valueOf(0, 99999);
  std::vector<std::int32_t> values(settings.players);
  for (auto& v : values) v = valueOf(random);

  auto seedStart = std::chrono::steady_clock::now();
  { server_test::BackendProcess schema({"--database", database}); }  // creates the schema
  Seed(*Open(database), values);
  std::printf("seeded in %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - seedStart).count());

  auto bootStart = std::chrono::steady_clock::now();
  server_test::BackendProcess backend(
      {"--database", database, "--threads", std::to_string(settings.threads), "--logins-per-minute", "0"});
  std::printf("server ready (rankings loaded) in %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - bootStart).count());
  const int port = backend.port();

  std::vector<bench::LoadFigures> figures;
  std::mutex tokensMutex;
  std::vector<std::string> tokens;
  auto report = [&](const bench::LoadFigures& f) {
    std::printf("%s\n", bench::FormatFigures(f).c_str());
    std::fflush(stdout);
    figures.push_back(f);
  };

  for (int c : settings.concurrency) {
    report(bench::WithServerCpu(backend.pid(), [&] {
      return bench::RunLoad("login", c, duration, 20000, [&](int worker) {
        auto client = std::shared_ptr<httplib::Client>(NewClient(port));
        auto rng = std::make_shared<std::mt19937>(worker * 7919 + c);
        return [&, client, rng]() {
          std::size_t who = (*rng)() % settings.players;
          json body = {{"customId", Named("bench-", who)}, {"createAccount", true}};
          auto res = client->Post("/v1/login", body.dump(), "application/json");
          if (!res || res->status != 200) return false;
          std::lock_guard lock(tokensMutex);
          if (tokens.size() < 50000) tokens.push_back(json::parse(res->body)["sessionToken"]);
          return true;
        };
      });
    }));
  }
  if (tokens.empty()) {
    std::fprintf(stderr, "no login succeeded\n");
    return 1;
  }

  auto httpScenario = [&](const std::string& name, std::uint64_t cap,
                          std::function<httplib::Result(httplib::Client&, std::mt19937&, const std::string&)> call) {
    for (int c : settings.concurrency) {
      report(bench::WithServerCpu(backend.pid(), [&] {
        return bench::RunLoad(name, c, duration, cap, [&](int worker) {
          auto client = std::shared_ptr<httplib::Client>(NewClient(port));
          auto rng = std::make_shared<std::mt19937>(worker * 104729 + c);
          return [&, client, rng]() {
            const std::string& token = tokens[(*rng)() % tokens.size()];
            auto res = call(*client, *rng, token);
            return res && res->status == 200;
          };
        });
      }));
    }
  };
  auto auth = [](const std::string& token) { return httplib::Headers{{"Authorization", "Bearer " + token}}; };

  httpScenario("around-me (max 10)", 5000000, [&](httplib::Client& client, std::mt19937&, const std::string& token) {
    return client.Get(("/v1/leaderboards/" + kStat + "/around-me?max=10").c_str(), auth(token));
  });
  // The same around-me load from wrk, whose event loop costs less per request
  // than a blocking client thread: closer to what the server itself can do.
  for (int c : settings.concurrency) {
    report(bench::WithServerCpu(backend.pid(), [&] {
      return bench::RunWrk(
          "around-me (max 10) wrk",
          "http://127.0.0.1:" + std::to_string(port) + "/v1/leaderboards/" + kStat + "/around-me?max=10", tokens, c,
          settings.seconds, dir.string());
    }));
  }
  httpScenario("top list (random start)", 5000000,
               [&](httplib::Client& client, std::mt19937& rng, const std::string& token) {
                 std::string path = "/v1/leaderboards/" + kStat + Named("?max=10&start=", rng() % settings.players);
                 return client.Get(path.c_str(), auth(token));
               });
  httpScenario("statistic update", 200000, [&](httplib::Client& client, std::mt19937& rng, const std::string& token) {
    json body = {{"statistics", {{{"name", kStat}, {"value", static_cast<int>(rng() % 100000)}}}}};
    return client.Post("/v1/statistics", auth(token), body.dump(), "application/json");
  });
  backend.Stop(SIGTERM);

  // Redis: the same players in one sorted set, the same window.
  const int redisPort = FreeLoopbackPort();
  pid_t redis = StartRedis(redisPort);
  if (redis <= 0) {
    std::fprintf(stderr, "cannot start redis-server\n");
  } else {
    std::unique_ptr<bench::RedisLeaderboard> loader;
    for (int attempt = 0; attempt < 100 && !loader; ++attempt) {
      try {
        loader = std::make_unique<bench::RedisLeaderboard>("127.0.0.1", redisPort);
      } catch (const std::exception&) {
        std::this_thread::sleep_for(50ms);
      }
    }
    if (loader) {
      loader->Load(kStat, values);
      std::printf("redis loaded\n");
      for (int c : settings.concurrency) {
        report(bench::WithServerCpu(redis, [&] {
          return bench::RunLoad("redis ZREVRANK+ZREVRANGE", c, duration, 5000000, [&](int worker) {
            auto redisClient = std::make_shared<bench::RedisLeaderboard>("127.0.0.1", redisPort, settings.players);
            auto rng = std::make_shared<std::mt19937>(worker * 15485863 + c);
            return
                [&, redisClient, rng]() { return redisClient->AroundMe(kStat, (*rng)() % settings.players, 10) == 10; };
          });
        }));
      }
    }
    kill(redis, SIGTERM);
    waitpid(redis, nullptr, 0);
  }

  // The service's goals for around-me at every concurrency.
  constexpr double kGoalP99Ms = 5.0;
  constexpr double kGoalPerSecond = 40000;
  constexpr double kGoalRatio = 1.5;
  auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
  std::printf(
      "\naround-me: duel-backend (wrk) vs redis (hiredis), same concurrency; goals p99 < %.0f ms, >= %.0f req/s,"
      " >= %.1fx redis\n",
      kGoalP99Ms, kGoalPerSecond, kGoalRatio);
  for (int c : settings.concurrency) {
    const bench::LoadFigures *ours = nullptr, *theirs = nullptr;
    for (const auto& f : figures) {
      if (f.concurrency != c) continue;
      if (f.scenario == "around-me (max 10) wrk") ours = &f;
      if (f.scenario.rfind("redis", 0) == 0) theirs = &f;
    }
    if (ours && theirs && theirs->PerSecond() > 0) {
      const double ratio = ours->PerSecond() / theirs->PerSecond();
      std::printf("c=%-3d %10.0f vs %10.0f req/s  ratio %.2f   p99 %.3f vs %.3f ms   p99 %s, rate %s, ratio %s\n", c,
                  ours->PerSecond(), theirs->PerSecond(), ratio, ours->p99Ms, theirs->p99Ms,
                  verdict(ours->p99Ms < kGoalP99Ms), verdict(ours->PerSecond() >= kGoalPerSecond),
                  verdict(ratio >= kGoalRatio));
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
