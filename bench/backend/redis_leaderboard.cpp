/*
 * Performs the bench's leaderboard and login work against Redis through hiredis. Load fills a
 * sorted set in which player i is member "p" plus i, and AroundMe and Update address players by
 * the same index. Each object owns one blocking connection, so each worker needs its own. Load
 * also records the set's size, which AroundMe uses; an object that does not load must get it
 * through the constructor.
 */
#include "redis_leaderboard.h"

#include <stdexcept>

namespace bench {
namespace {

// Prefix and number; written out because g++ 12 warns falsely on "literal" + std::string.
inline std::string Named(const char* prefix, std::size_t number) {
  std::string out(prefix);
  out += std::to_string(number);
  return out;
}
}  // namespace

RedisLeaderboard::RedisLeaderboard(const std::string& host, int port, std::size_t size)
    : context_(redisConnect(host.c_str(), port)), size_(size) {
  if (!context_ || context_->err) {
    // The message is copied before the context holding it is freed. A throwing constructor runs no
    // destructor, so the context must be freed here.
    std::string message = context_ ? context_->errstr : "out of memory";
    if (context_) redisFree(context_);
    throw std::runtime_error("cannot connect to redis: " + message);
  }
}

RedisLeaderboard::~RedisLeaderboard() { redisFree(context_); }

void RedisLeaderboard::Load(const std::string& key, const std::vector<std::int32_t>& values) {
  size_ = values.size();
  // Commands are sent in batches without waiting for each reply, which saves a round trip per
  // player; the batch size bounds what is buffered.
  constexpr std::size_t kBatch = 1000;
  for (std::size_t from = 0; from < values.size(); from += kBatch) {
    std::size_t to = std::min(values.size(), from + kBatch);
    for (std::size_t i = from; i < to; ++i) {
      std::string member = Named("p", i);
      std::string score = std::to_string(values[i]);
      const char* argv[] = {"ZADD", key.c_str(), score.c_str(), member.c_str()};
      redisAppendCommandArgv(context_, 4, argv, nullptr);
    }
    // Exactly one reply is read per command; a leftover would be taken for the answer to a later
    // one.
    for (std::size_t i = from; i < to; ++i) {
      void* reply = nullptr;
      if (redisGetReply(context_, &reply) != REDIS_OK) throw std::runtime_error("redis load failed");
      freeReplyObject(reply);
    }
  }
}

std::size_t RedisLeaderboard::AroundMe(const std::string& key, std::size_t index, int max) {
  std::string member = Named("p", index);
  auto* rank = static_cast<redisReply*>(
      redisCommand(context_, "ZREVRANK %b %b", key.data(), key.size(), member.data(), member.size()));
  if (!rank || rank->type != REDIS_REPLY_INTEGER) {
    if (rank) freeReplyObject(rank);
    return 0;
  }
  // Clamped to the set like the service's window, so it always holds `max`.
  long long last = static_cast<long long>(size_) - max;
  // With 1000 players and max 10, rank 500 gives 495 to 504, rank 2 starts at 0, and rank 998
  // starts at 990.
  long long first = std::max<long long>(0, std::min<long long>(rank->integer - max / 2, last));
  freeReplyObject(rank);
  auto* window = static_cast<redisReply*>(
      redisCommand(context_, "ZREVRANGE %b %lld %lld WITHSCORES", key.data(), key.size(), first, first + max - 1));
  // WITHSCORES returns member and score as separate elements, so 20 elements are 10 entries.
  std::size_t entries = window && window->type == REDIS_REPLY_ARRAY ? window->elements / 2 : 0;
  if (window) freeReplyObject(window);
  return entries;
}

bool RedisLeaderboard::Update(const std::string& key, std::size_t index, std::int32_t value) {
  std::string member = Named("p", index);
  std::string score = std::to_string(value);
  auto* reply = static_cast<redisReply*>(redisCommand(context_, "ZADD %b %b %b", key.data(), key.size(), score.data(),
                                                      score.size(), member.data(), member.size()));
  // ZADD replies with the number of members added, which is 0 for an existing player, so only the
  // reply's type is tested.
  bool ok = reply && reply->type == REDIS_REPLY_INTEGER;
  if (reply) freeReplyObject(reply);
  return ok;
}

bool RedisLeaderboard::Login(std::size_t index, const std::string& token) {
  std::string device = Named("bench-", index);
  std::string account = Named("p", index);
  auto* found = static_cast<redisReply*>(
      redisCommand(context_, "HSETNX devices %b %b", device.data(), device.size(), account.data(), account.size()));
  // 1 for a new device and 0 for a known one both count as success.
  bool ok = found && found->type == REDIS_REPLY_INTEGER;
  if (found) freeReplyObject(found);
  if (!ok) return false;
  std::string session = "session:" + token;
  // The session expires after 604800 seconds, which is seven days.
  auto* stored = static_cast<redisReply*>(
      redisCommand(context_, "SET %b %b EX 604800", session.data(), session.size(), account.data(), account.size()));
  ok = stored && stored->type == REDIS_REPLY_STATUS;
  if (stored) freeReplyObject(stored);
  return ok;
}

}  // namespace bench
