#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/rating.h"
#include "server/statistic_policy.h"

namespace server {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8440;
  // A file path for the embedded store, or a postgresql:// connection URL.
  std::string database;
  int threads = 8;
  std::map<std::string, StatisticPolicy> statistics;
  std::int64_t sessionSeconds = 7 * 24 * 3600;
  double loginsPerMinute = 30;
  std::size_t maxBodyBytes = 16 * 1024;
  // 0: as many as the descriptor limit leaves room for.
  std::size_t maxConnections = 0;
  std::size_t maxConnectionsPerAddress = 128;
  // The longest any store call may wait: to connect, for an answer, for a
  // lock or a free connection. Past it the request gets 503.
  int storeTimeoutMs = 2000;
  // The key that signs relay tickets (the whole file); every copy behind one
  // load balancer is given the same file. Empty: a random key for this run,
  // so tickets check only on this copy.
  std::string relayTicketKeyFile;
  std::int64_t relayTicketSeconds = 300;
  // The file of the credential duel-relay reports witnessed matches with.
  // Given: the online statistics come from those reports alone. Empty: a
  // device's own report of them is taken (a single machine's set-up).
  std::string serviceCredentialFile;
};

// The online statistics: what a witnessed match changes.
inline constexpr const char* kOnlineWins = "Online_Lifetime_Wins";
inline constexpr const char* kOnlineLosses = "Online_Lifetime_Losses";
inline constexpr const char* kOnlineBestStreak = "Online_Highest_Win_Streak";
// The skill rating (see elo.h): no device ever reports it.
inline constexpr const char* kOnlineRating = net::kRatingStatistic;
bool IsOnlineStatistic(const std::string& name);

// The statistics of the game's boards: the five it reports, each keeping its
// best by default, and the rating, the latest.
std::map<std::string, StatisticPolicy> DefaultStatistics();

// The data folder's default store: $XDG_DATA_HOME/sword-duel/backend.sqlite3,
// else ~/.local/share/sword-duel/backend.sqlite3.
std::string DefaultDatabasePath();

bool IsPostgresUrl(const std::string& database);

// Throws std::invalid_argument with a message fit for the user.
ServerOptions ParseServerOptions(const std::vector<std::string>& args);

extern const char* const kServerUsage;

}  // namespace server
