#pragma once

#include <hiredis/hiredis.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The usual leaderboard on a Redis sorted set, for comparison: the rank by
// ZREVRANK, then the window by ZREVRANGE.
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

 private:
  redisContext* context_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace bench
