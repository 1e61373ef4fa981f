#pragma once

#include <hiredis/hiredis.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The usual leaderboard on a Redis sorted set, for comparison: the rank by
// ZREVRANK, then the window by ZREVRANGE; a statistic update is one ZADD; a
// login finds or makes the device's account (HSETNX) and stores a session
// that expires (SET ... EX), the same writes the service makes.
class RedisLeaderboard {
 public:
  RedisLeaderboard(const std::string& host, int port, std::size_t size = 0);
  ~RedisLeaderboard();
  RedisLeaderboard(const RedisLeaderboard&) = delete;
  RedisLeaderboard& operator=(const RedisLeaderboard&) = delete;

  // Loads member "p<i>" with values[i], pipelined.
  void Load(const std::string& key, const std::vector<std::int32_t>& values);
  // Around-me for member "p<index>": returns the number of entries (0 on failure).
  std::size_t AroundMe(const std::string& key, std::size_t index, int max);
  // Sets member "p<index>" to `value`; false on failure.
  bool Update(const std::string& key, std::size_t index, std::int32_t value);
  // Logs device "bench-<index>" in with a new session token; false on failure.
  bool Login(std::size_t index, const std::string& token);

 private:
  redisContext* context_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace bench
