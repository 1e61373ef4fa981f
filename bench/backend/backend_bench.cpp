// Load test of duel-backend on loopback, with Redis doing the same work for
// comparison: a plain Redis and one with appendfsync always, which like the
// service answers a write only once it is on disk. Run by hand; see
// docs/backend.md.
//
//   duel_backend_bench [--players N] [--seconds S] [--threads T] [--concurrency 1,16,64]
//                      [--work login,around-me,top,update] [--database postgresql://...] [--startup-only]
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
#include <limits>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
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

// Handed to posix_spawnp in StartRedis, so redis-server inherits this process's environment.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
// One name for the seeded scores, the request paths and the Redis sorted set, so each side works
// on the same ranking.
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
  // Each value gives one run of every chosen scenario. Goals are judged only at 16, so a list
  // without 16 prints ratios but no verdict.
  std::vector<int> concurrency = {1, 16, 64};
  // The kinds of work run; the bench's own logins always run, for the tokens.
  std::set<std::string> work = {"login", "around-me", "top", "update"};
  std::string database;  // empty: SQLite in a temporary folder
  bool startupOnly = false;
};

// Reads the arguments in pairs of option and value. An unknown option, an unknown kind of work or
// a missing value ends the process with status 2, before anything is created on disk.
Settings ParseArgs(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--startup-only") {
      s.startupOnly = true;
      // This option takes no value: stepping back one cancels half of the loop's step of two, so
      // the next argument is read as an option.
      --i;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "%s needs a value\n", option.c_str());
      std::exit(2);
    }
    std::string value = argv[i + 1];
    if (option == "--players")
      s.players = std::stoul(value);
    else if (option == "--seconds")
      s.seconds = std::max(1, std::min(60, std::stoi(value)));
    else if (option == "--threads")
      s.threads = std::stoi(value);
    else if (option == "--database")
      s.database = value;
    else if (option == "--work") {
      // The list replaces the defaults rather than adding to them: "--work top" runs only the top
      // list, besides the logins that collect tokens.
      s.work.clear();
      std::stringstream list(value);
      for (std::string item; std::getline(list, item, ',');) {
        if (item != "login" && item != "around-me" && item != "top" && item != "update") {
          std::fprintf(stderr, "unknown work %s (login, around-me, top, update)\n", item.c_str());
          std::exit(2);
        }
        s.work.insert(item);
      }
    } else if (option == "--concurrency") {
      // Entries are clamped to 1..256, so "0,16,500" becomes 1, 16 and 256.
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

// Binds to port 0, which makes the kernel choose an unused port, then reads the choice back with
// getsockname. The socket is closed before returning so that redis-server can bind the port
// itself.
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
// PostgreSQL takes the values in slices as an array, and makes the rows
// itself: one round trip per row would make seeding take many minutes.
void SeedPostgres(server::DatabaseConnection& db, const std::vector<std::int32_t>& values) {
  constexpr std::size_t kSlice = 100000;
  for (std::size_t from = 0; from < values.size(); from += kSlice) {
    const std::size_t to = std::min(values.size(), from + kSlice);
    std::string array = "{";
    // The names' keys as the server makes them (letters, digits and a space: quoted, nothing to escape).
    std::string written = "{";
    std::string folded = "{";
    for (std::size_t i = from; i < to; ++i) {
      if (i > from) {
        array += ',';
        written += ',';
        folded += ',';
      }
      array += std::to_string(values[i]);
      const server::DisplayNameKeys keys = server::DisplayNameKeysOf(Named("Player ", i));
      written += '"' + keys.written + '"';
      folded += '"' + keys.folded + '"';
    }
    array += '}';
    written += '}';
    folded += '}';
    // Ids from 1; names as the loop below makes them.
    db.Exec(
        "INSERT INTO accounts (id, public_id, custom_id, display_name, name_skeleton, name_skeleton_folded, name_seq,"
        " created_at)"
        " SELECT $1::bigint + n - 1, 'b' || ($1::bigint + n - 2), 'bench-' || ($1::bigint + n - 2),"
        " 'Player ' || ($1::bigint + n - 2), w, f, 0, 0 FROM unnest($2::text[], $3::text[]) WITH ORDINALITY AS t(w, f, "
        "n)",
        {static_cast<std::int64_t>(from + 1), written, folded});
    db.Exec(
        "INSERT INTO scores (stat, account_id, value, seq)"
        " SELECT $1, $2::bigint + n - 1, v, $2::bigint + n - 1 FROM unnest($3::int[]) WITH ORDINALITY AS t(v, n)",
        {kStat, static_cast<std::int64_t>(from + 1), array});
  }
}

void Seed(server::DatabaseConnection& db, const std::vector<std::int32_t>& values) {
  server::InTransaction(db, true, [&] {
    if (db.Dialect() == server::SqlDialect::kPostgres) SeedPostgres(db, values);
    for (std::size_t i = 0; i < values.size() && db.Dialect() == server::SqlDialect::kSqlite; ++i) {
      auto id = static_cast<std::int64_t>(i + 1);
      std::string name = Named("Player ", i);
      const server::DisplayNameKeys keys = server::DisplayNameKeysOf(name);
      db.Exec(
          "INSERT INTO accounts (id, public_id, custom_id, display_name, name_skeleton, name_skeleton_folded, name_seq,"
          " created_at) VALUES ($1, $2, $3, $4, $5, $6, 0, 0)",
          {id, Named("b", i), Named("bench-", i), name, keys.written, keys.folded});
      db.Exec("INSERT INTO scores (stat, account_id, value, seq) VALUES ($1, $2, $3, $4)",
              {kStat, id, static_cast<std::int64_t>(values[i]), id});
    }
    if (db.Dialect() == server::SqlDialect::kPostgres) {
      // The service's changes are numbered after the seeded ones.
      db.Exec("SELECT setval('change_seq', $1)", {static_cast<std::int64_t>(values.size())});
      db.Exec("SELECT setval(pg_get_serial_sequence('accounts', 'id'), $1)",
              {static_cast<std::int64_t>(values.size())});
    }
  });
}

// Chooses the connection type from the form of `database`: a PostgreSQL URL, or else the path of a
// SQLite file. The timeout is ten minutes.
std::unique_ptr<server::DatabaseConnection> Open(const std::string& database) {
  const std::chrono::milliseconds timeout(600000);
  if (server::IsPostgresUrl(database)) return std::make_unique<server::PostgresConnection>(database, timeout, timeout);
  return std::make_unique<server::SqliteConnection>(database, timeout);
}

// Keep-alive lets a worker reuse one connection, so a run measures requests and not TCP
// handshakes. No-delay stops small requests from waiting in the kernel to be merged. A reply that
// takes over 10 seconds to arrive gives an empty result, which the callers count as a failure.
std::unique_ptr<httplib::Client> NewClient(int port) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  client->set_read_timeout(10);
  return client;
}

// Reads VmRSS, which Linux reports in kB: a line "VmRSS: 204800 kB" gives 200. Returns 0 if the
// process or the line is not there.
double ResidentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The service's counters from /metrics, by line name (labels included).
std::map<std::string, double> ScrapeMetrics(int port) {
  std::map<std::string, double> values;
  auto client = NewClient(port);
  auto res = client->Get("/metrics");
  // A failed scrape gives an empty map rather than an error, so the load run's own figures are
  // still reported.
  if (!res || res->status != 200) return values;
  std::istringstream lines(res->body);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    // Splits at the last space, because label values before it may contain spaces themselves. The
    // whole left part, labels included, becomes the key.
    auto space = line.rfind(' ');
    if (space == std::string::npos) continue;
    values[line.substr(0, space)] = std::atof(line.c_str() + space + 1);
  }
  return values;
}

// What the store did during a run: writes per group commit, checkpoints by
// mode, and the log's length and file size at the end (SQLite).
std::string StoreActivity(const std::map<std::string, double>& before, const std::map<std::string, double>& after,
                          const std::string& database) {
  // Growth of one counter between the two scrapes. A name absent from a scrape counts as 0, as for
  // a counter that first appears during the run.
  auto delta = [&](const std::string& name) {
    auto a = after.find(name);
    auto b = before.find(name);
    return (a == after.end() ? 0 : a->second) - (b == before.end() ? 0 : b->second);
  };
  // The server's own time per request (from reading it whole to the reply),
  // beside the client's, tells the server's share of the latency.
  double served = 0, seconds = 0, within10ms = 0;
  for (const auto& [name, value] : after) {
    if (name.rfind("duel_http_request_duration_seconds_count{", 0) == 0) {
      // The labels are reused to find the matching sum and bucket. For a count line ending in
      // {route="x"}, the closing brace is cut off and the bucket is looked up as
      // {route="x",le="0.01"}. Summing over the label sets gives one average for the whole server.
      const std::string route = name.substr(name.find('{'));
      served += delta(name);
      seconds += delta("duel_http_request_duration_seconds_sum" + route);
      within10ms +=
          delta("duel_http_request_duration_seconds_bucket" + route.substr(0, route.size() - 1) + ",le=\"0.01\"}");
    }
  }
  char text[320];
  int used = 0;
  if (served > 0) {
    // Buckets are cumulative, so the le="0.01" one counts every request of up to 10 ms. With 2000
    // served and 1990 within it, the share over 10 ms is 0.50%.
    used = std::snprintf(text, sizeof text, "server %.3f ms/req, %.2f%% over 10 ms", 1000 * seconds / served,
                         100 * (served - within10ms) / served);
  }
  const double commits = delta("duel_store_commits_total");
  // A run that wrote nothing reports just the server's time, or an empty string if that is unknown
  // too. This also keeps the division below from dividing by zero.
  if (commits <= 0) return used > 0 ? text : "";
  used += std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used), ", %.0f commits of %.1f writes",
                        commits, delta("duel_store_committed_writes_total") / commits);
  auto wal = after.find("duel_store_wal_pages");
  // snprintf returns the length it wanted, which can exceed the buffer. Testing `used` against the
  // size keeps the unsigned subtraction below from wrapping round to a huge length.
  if (wal != after.end() && used > 0 && used < static_cast<int>(sizeof text)) {
    std::error_code ec;
    // SQLite keeps its write-ahead log beside the database under the same name plus "-wal". The
    // error_code form does not throw when the file is missing; the size is then printed as 0.0.
    const auto bytes = std::filesystem::file_size(database + "-wal", ec);
    std::snprintf(text + used, sizeof text - static_cast<std::size_t>(used),
                  ", checkpoints %.0f passive %.0f restart (writers held %.0f ms), log %.0f pages (file %.1f MB)",
                  delta("duel_store_checkpoints_total{mode=\"passive\"}"),
                  delta("duel_store_checkpoints_total{mode=\"restart\"}"),
                  1000 * delta("duel_store_checkpoint_hold_seconds_total"), wal->second,
                  ec ? 0.0 : static_cast<double>(bytes) / 1e6);
  }
  return text;
}

// `durable`: every write appended to the log and synced before the reply.
pid_t StartRedis(int port, bool durable, const std::string& dir) {
  std::string portText = std::to_string(port);
  std::vector<std::string> args = {"redis-server",     "--port", portText,     "--bind",  "127.0.0.1", "--save", "",
                                   "--protected-mode", "yes",    "--loglevel", "warning", "--dir",     dir};
  if (durable) {
    args.insert(args.end(), {"--appendonly", "yes", "--appendfsync", "always"});
  } else {
    args.insert(args.end(), {"--appendonly", "no"});
  }
  // These pointers refer to the strings' own buffers, so `args` must be complete before this point
  // and stay unchanged until the spawn. The null pointer marks the end of the list.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // Looks redis-server up in PATH. The call returns an error number directly, 0 meaning success.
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

  // Every update reports a value above any the player held (above the
  // seeded 0-99999, and rising with the time since the start), so that under
  // the `best` policy each one is a real change that must be written, as
  // every ZADD of a new score is for Redis. Random values would mostly
  // change nothing, and a store writes nothing for those.
  const auto benchStart = std::chrono::steady_clock::now();
  const auto startMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(benchStart.time_since_epoch()).count();
  auto risingValue = [benchStart] {
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - benchStart).count();
    return static_cast<std::int32_t>(std::min<std::int64_t>(100000 + micros, std::numeric_limits<std::int32_t>::max()));
  };
  std::printf("update work: each report a rising value above every held one (policy best), so each is a real change\n");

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
      {"--database", database, "--threads", std::to_string(settings.threads), "--logins-per-minute", "0"}, {}, false);
  const double listening = std::chrono::duration<double>(std::chrono::steady_clock::now() - bootStart).count();
  backend.WaitUntilStarted(std::chrono::minutes(30));
  std::printf("server listening in %.2f s, started (rankings loaded) in %.1f s, resident %.0f MB\n", listening,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - bootStart).count(),
              ResidentMegabytes(backend.pid()));
  const int port = backend.port();
  if (settings.startupOnly) {
    std::error_code ec;
    backend.Stop(SIGTERM);
    std::filesystem::remove_all(dir, ec);
    return 0;
  }

  std::vector<bench::LoadFigures> figures;
  std::mutex tokensMutex;
  std::vector<std::string> tokens;
  auto report = [&](const bench::LoadFigures& f) {
    std::printf("%s\n", bench::FormatFigures(f).c_str());
    std::fflush(stdout);
    figures.push_back(f);
  };
  // Redis: the same players in one sorted set, the same window, the same
  // writes. Both servers are loaded first, and each of their runs compared
  // with the service's follows it at once, so that the two meet the same
  // moment of a shared machine and its disk, whose sync time moves by
  // several times within minutes.
  struct Redis {
    std::string label;
    pid_t pid = -1;
    int port = 0;
  };
  auto startRedis = [&](bool durable) {
    Redis r{durable ? "durable redis " : "redis "};
    r.port = FreeLoopbackPort();
    const auto redisDir = dir / (durable ? "redis-durable" : "redis-plain");
    std::filesystem::create_directories(redisDir);
    r.pid = StartRedis(r.port, durable, redisDir.string());
    if (r.pid <= 0) {
      std::fprintf(stderr, "cannot start redis-server\n");
      return r;
    }
    std::unique_ptr<bench::RedisLeaderboard> loader;
    for (int attempt = 0; attempt < 100 && !loader; ++attempt) {
      try {
        loader = std::make_unique<bench::RedisLeaderboard>("127.0.0.1", r.port);
      } catch (const std::exception&) {
        std::this_thread::sleep_for(50ms);
      }
    }
    if (!loader) {
      kill(r.pid, SIGTERM);
      waitpid(r.pid, nullptr, 0);
      r.pid = -1;
      return r;
    }
    loader->Load(kStat, values);
    std::printf("%sloaded\n", r.label.c_str());
    return r;
  };
  const Redis plainRedis = startRedis(false);
  const Redis durableRedis = startRedis(true);
  using RedisOp = std::function<bool(bench::RedisLeaderboard&, std::mt19937&)>;
  auto redisRun = [&](const Redis& r, const std::string& name, int c, const RedisOp& op) {
    if (r.pid <= 0) return;
    report(bench::WithServerCpu(r.pid, [&] {
      return bench::RunLoad(r.label + name, c, duration, 5000000, [&](int worker) {
        auto client = std::make_shared<bench::RedisLeaderboard>("127.0.0.1", r.port, settings.players);
        auto rng = std::make_shared<std::mt19937>(worker * 15485863 + c);
        return [&, client, rng]() { return op(*client, *rng); };
      });
    }));
  };
  // Reads do not touch the disk: the durable server's would be the same.
  const RedisOp redisAroundMe = [&](bench::RedisLeaderboard& r, std::mt19937& rng) {
    return r.AroundMe(kStat, rng() % settings.players, 10) == 10;
  };
  const RedisOp redisUpdate = [&](bench::RedisLeaderboard& r, std::mt19937& rng) {
    return r.Update(kStat, rng() % settings.players, risingValue());
  };
  const RedisOp redisLogin = [&](bench::RedisLeaderboard& r, std::mt19937& rng) {
    char token[65];
    std::snprintf(token, sizeof token, "%016llx%016llx", static_cast<unsigned long long>(rng()),
                  static_cast<unsigned long long>(rng()));
    return r.Login(rng() % settings.players, token);
  };

  // A run against the service, with its CPU and what its store did.
  auto measured = [&](const std::function<bench::LoadFigures()>& run) {
    const auto before = ScrapeMetrics(port);
    bench::LoadFigures f = bench::WithServerCpu(backend.pid(), run);
    f.store = StoreActivity(before, ScrapeMetrics(port), database);
    return f;
  };

  for (int c : settings.concurrency) {
    report(measured([&] {
      return bench::RunLoad("login", c, duration, 5000000, [&](int worker) {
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
  // Logins, around-me and updates are also driven by wrk, whose event loop
  // costs less per request than the blocking threads above (each line shows
  // the client's CPU per request): these are the figures compared with Redis.
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  // Each run is followed by Redis's run of the same work it is compared with.
  auto wrkRun = [&](const std::string& name, const std::string& path, const bench::WrkRequest& request,
                    const Redis& redis, const std::string& redisName, const RedisOp& redisOp) {
    for (int c : settings.concurrency) {
      report(measured([&] { return bench::RunWrk(name, base + path, request, c, settings.seconds, dir.string()); }));
      redisRun(redis, redisName, c, redisOp);
    }
  };
  const auto runs = [&](const char* kind) { return settings.work.count(kind) > 0; };
  if (runs("login")) {
    wrkRun("login wrk", "/v1/login",
           {"POST",
            {},
            "'{\"customId\":\"bench-' .. math.random(0, " + std::to_string(settings.players - 1) +
                ") .. '\",\"createAccount\":true}'"},
           durableRedis, "login", redisLogin);
  }

  auto httpScenario = [&](const std::string& name, std::uint64_t cap,
                          std::function<httplib::Result(httplib::Client&, std::mt19937&, const std::string&)> call) {
    for (int c : settings.concurrency) {
      report(measured([&] {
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

  if (runs("around-me")) {
    httpScenario("around-me (max 10)", 5000000, [&](httplib::Client& client, std::mt19937&, const std::string& token) {
      return client.Get(("/v1/leaderboards/" + kStat + "/around-me?max=10").c_str(), auth(token));
    });
    wrkRun("around-me (max 10) wrk", "/v1/leaderboards/" + kStat + "/around-me?max=10", {"GET", tokens, ""},
           plainRedis, "around-me", redisAroundMe);
  }
  if (runs("top")) {
    httpScenario("top list (random start)", 5000000,
                 [&](httplib::Client& client, std::mt19937& rng, const std::string& token) {
                   std::string path = "/v1/leaderboards/" + kStat + Named("?max=10&start=", rng() % settings.players);
                   return client.Get(path.c_str(), auth(token));
                 });
  }
  if (runs("update")) {
    httpScenario("statistic update", 200000, [&](httplib::Client& client, std::mt19937&, const std::string& token) {
      json body = {{"statistics", {{{"name", kStat}, {"value", risingValue()}}}}};
      return client.Post("/v1/statistics", auth(token), body.dump(), "application/json");
    });
    wrkRun("statistic update wrk", "/v1/statistics",
           {"POST", tokens,
            "'{\"statistics\":[{\"name\":\"" + kStat + "\",\"value\":' .. string.format('%d', math.min(100000 + " +
                "math.floor(micros() - " + std::to_string(startMicros) + "), 2147483647)) .. '}]}'"},
           durableRedis, "update", redisUpdate);
  }
  backend.Stop(SIGTERM);

  // The rest of Redis's work, which nothing is compared with.
  if (runs("update")) {
    for (int c : settings.concurrency) redisRun(plainRedis, "update", c, redisUpdate);
  }
  if (runs("login")) {
    for (int c : settings.concurrency) redisRun(plainRedis, "login", c, redisLogin);
  }
  for (const Redis* r : {&plainRedis, &durableRedis}) {
    if (r->pid > 0) {
      kill(r->pid, SIGTERM);
      waitpid(r->pid, nullptr, 0);
    }
  }

  // The goals, at 16 connections, on either store: writes (updates, logins)
  // at least as fast as the durable Redis with p99 under 10 ms; around-me at
  // least 3 times the plain Redis with p99 under 5 ms. The service is driven
  // by wrk, Redis by hiredis threads.
  auto find = [&](const std::string& scenario, int c) -> const bench::LoadFigures* {
    for (const auto& f : figures) {
      if (f.scenario == scenario && f.concurrency == c) return &f;
    }
    return nullptr;
  };
  struct Comparison {
    const char* name;
    std::string ours;
    std::string theirs;
    const char* against;
    double goalRatio;
    double goalP99Ms;
  };
  const std::vector<Comparison> comparisons = {
      {"update", "statistic update wrk", "durable redis update", "durable redis", 1.0, 10.0},
      {"login", "login wrk", "durable redis login", "durable redis", 1.0, 10.0},
      {"around-me", "around-me (max 10) wrk", "redis around-me", "redis", 3.0, 5.0},
  };
  constexpr int kGoalConcurrency = 16;
  const char* store = server::IsPostgresUrl(database) ? "postgresql" : "sqlite";
  std::printf("\nduel-backend (%s) against redis (writes: appendfsync always; around-me: plain)\n", store);
  std::printf("%-10s %4s %12s %9s %12s %9s %7s\n", "work", "c", "backend/s", "p99 ms", "redis/s", "p99 ms", "ratio");
  std::vector<std::string> verdicts;
  for (const auto& comparison : comparisons) {
    for (int c : settings.concurrency) {
      const bench::LoadFigures* ours = find(comparison.ours, c);
      const bench::LoadFigures* theirs = find(comparison.theirs, c);
      if (!ours || !theirs || theirs->PerSecond() <= 0) continue;
      const double ratio = ours->PerSecond() / theirs->PerSecond();
      std::printf("%-10s %4d %12.0f %9.3f %12.0f %9.3f %7.2f\n", comparison.name, c, ours->PerSecond(), ours->p99Ms,
                  theirs->PerSecond(), theirs->p99Ms, ratio);
      if (c != kGoalConcurrency) continue;
      const bool met = ratio >= comparison.goalRatio && ours->p99Ms < comparison.goalP99Ms && ours->failures == 0;
      char line[256];
      std::snprintf(line, sizeof line, "goal on %s: %s at %d connections >= %.0fx %s, p99 < %.0f ms: %s (%.2fx, p99 %.2f ms%s)",
                    store, comparison.name, c, comparison.goalRatio, comparison.against, comparison.goalP99Ms,
                    met ? "met" : "MISSED", ratio, ours->p99Ms, ours->failures ? ", with failures" : "");
      verdicts.push_back(line);
    }
  }
  std::printf("\n");
  if (verdicts.empty()) std::printf("no goal judged: run with 16 in --concurrency and every kind of work\n");
  for (const auto& line : verdicts) std::printf("%s\n", line.c_str());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return 0;
}
