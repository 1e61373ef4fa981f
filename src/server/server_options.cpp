/*
 * Turns the server's command-line arguments into a ServerOptions and supplies the defaults for
 * statistics and the database path. ParseServerOptions starts from the struct's own values plus
 * DefaultStatistics, then applies the arguments from left to right, so a repeated option keeps its
 * last value. Numbers go through ParseNumber, and malformed input ends in std::invalid_argument.
 * The database path is settled last, once it is known whether one was given.
 */
#include "server/server_options.h"

#include <cstdlib>
#include <stdexcept>

#include "server/display_name.h"

namespace server {
namespace {

long ParseNumber(const std::string& option, const std::string& text, long min, long max) {
  std::size_t used = 0;
  long value = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // std::stol stops at the first character it cannot use, so `used` must reach the end: "12ab"
  // gives 12 with 2 of 4 characters used and is refused. Text that is no number, or overflows
  // long, leaves `used` at 0, which no non-empty size equals; the empty check covers the case
  // where both are 0.
  if (used != text.size() || text.empty() || value < min || value > max) {
    throw std::invalid_argument(option + " needs a whole number from " + std::to_string(min) + " to " +
                                std::to_string(max) + ", not \"" + text + "\"");
  }
  return value;
}

}  // namespace

const char* const kServerUsage =
    "usage: duel-backend [--listen HOST:PORT] [--database PATH | --database postgresql://...]\n"
    "                    [--threads N] [--statistic NAME=best|latest|sum]...\n"
    "                    [--session-seconds N] [--logins-per-minute N] [--max-body-bytes N]\n"
    "                    [--max-connections N] [--max-connections-per-address N]\n"
    "                    [--store-timeout-ms N] [--relay-ticket-key-file PATH]\n"
    "                    [--relay-ticket-seconds N] [--service-credential-file PATH]\n";

std::map<std::string, StatisticPolicy> DefaultStatistics() {
  std::map<std::string, StatisticPolicy> stats;
  for (const char* name :
       {"SHIKATSUwins", kOnlineWins, kOnlineBestStreak, kOnlineLosses, "QuestMode_OpponentsDefeated"}) {
    stats[name] = StatisticPolicy::kBest;
  }
  stats[kOnlineRating] = StatisticPolicy::kLatest;
  return stats;
}

bool IsOnlineStatistic(const std::string& name) {
  return name == kOnlineWins || name == kOnlineLosses || name == kOnlineBestStreak || name == kOnlineRating;
}

std::string DefaultDatabasePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset. With neither set, the path is relative to the working
    // directory: ./.local/share/sword-duel/backend.sqlite3.
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  return base + "/sword-duel/backend.sqlite3";
}

bool IsPostgresUrl(const std::string& database) {
  // Searching back from position 0 can only match at the start, so this is a prefix test.
  return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

ServerOptions ParseServerOptions(const std::vector<std::string>& args) {
  ServerOptions options;
  options.statistics = DefaultStatistics();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Moves `i` onto the value, so the loop's own increment then reaches the next option. `option`
    // still refers to the option's name, which the messages need. The next argument is taken
    // whatever it holds, even another option's name.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(option + " needs a value");
      return args[++i];
    };
    if (option == "--listen") {
      const std::string& text = value();
      // The last colon divides host from port, so a bracketed IPv6 host keeps its own:
      // "[::1]:8440" gives port 8440 and "[::1]", stored as "::1".
      auto colon = text.rfind(':');
      if (colon == std::string::npos || colon == 0) throw std::invalid_argument("--listen needs HOST:PORT");
      options.host = text.substr(0, colon);
      if (options.host.size() > 2 && options.host.front() == '[' && options.host.back() == ']') {
        options.host = options.host.substr(1, options.host.size() - 2);
      }
      options.port = static_cast<int>(ParseNumber("--listen port", text.substr(colon + 1), 0, 65535));
    } else if (option == "--database") {
      options.database = value();
    } else if (option == "--threads") {
      options.threads = static_cast<int>(ParseNumber(option, value(), 1, 1024));
    } else if (option == "--statistic") {
      const std::string& text = value();
      auto eq = text.find('=');
      // Without '=' the policy is empty, so the check below throws before `eq` is used to cut out
      // the name.
      auto policy = eq == std::string::npos ? std::nullopt : ParseStatisticPolicy(text.substr(eq + 1));
      if (eq == 0 || !policy) throw std::invalid_argument("--statistic needs NAME=best|latest|sum");
      const std::string name = text.substr(0, eq);
      // Names are written as they are into the labels of /metrics.
      if (!IsValidUtf8(name) || HasControlCharacter(name) || name.find_first_of("\"\\") != std::string::npos) {
        throw std::invalid_argument("--statistic names must be UTF-8 without control characters, '\"' or '\\'");
      }
      // Replaces the policy of a default with the same name, or adds a statistic; the other
      // defaults stay.
      options.statistics[name] = *policy;
    } else if (option == "--session-seconds") {
      options.sessionSeconds = ParseNumber(option, value(), 1, 365L * 24 * 3600);
    } else if (option == "--logins-per-minute") {
      options.loginsPerMinute = static_cast<double>(ParseNumber(option, value(), 0, 1000000));
    } else if (option == "--max-body-bytes") {
      options.maxBodyBytes = static_cast<std::size_t>(ParseNumber(option, value(), 256, 1 << 24));
    } else if (option == "--max-connections") {
      // The automatic limit, 0, is below this range, so it is had only by leaving the option out.
      options.maxConnections = static_cast<std::size_t>(ParseNumber(option, value(), 1, 1 << 24));
    } else if (option == "--max-connections-per-address") {
      options.maxConnectionsPerAddress = static_cast<std::size_t>(ParseNumber(option, value(), 1, 1 << 24));
    } else if (option == "--relay-ticket-key-file") {
      options.relayTicketKeyFile = value();
    } else if (option == "--relay-ticket-seconds") {
      options.relayTicketSeconds = ParseNumber(option, value(), 1, 3600);
    } else if (option == "--service-credential-file") {
      options.serviceCredentialFile = value();
    } else if (option == "--store-timeout-ms") {
      options.storeTimeoutMs = static_cast<int>(ParseNumber(option, value(), 50, 600000));
    } else {
      throw std::invalid_argument("unknown option \"" + option + "\"");
    }
  }
  if (options.database.empty()) options.database = DefaultDatabasePath();
  return options;
}

}  // namespace server
