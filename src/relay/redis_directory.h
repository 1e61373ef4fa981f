#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "relay/room_directory.h"

struct redisContext;

namespace relay {

// Shares the node's rooms with the other nodes through Redis and brings
// theirs in. Each room is one key, `duel:room:NAME`, holding where it lives
// and its counts, with an expiry that the owning node renews; the rooms of a
// node that dies leave with their keys. Runs on a thread of its own.
class RedisDirectory {
 public:
  RedisDirectory(RoomDirectory& directory, std::string host, int port, std::set<std::string> ownAddresses);
  ~RedisDirectory();

  // Connects once; false when Redis cannot be reached.
  bool Connect(std::string& error);
  void Start();
  // Takes a name for a new room across the nodes; host threads call it.
  bool Claim(const std::string& name);

  static constexpr int kSyncIntervalMs = 500;
  static constexpr int kKeyLifetimeMs = 3000;

 private:
  void Run();
  void Sync();
  redisContext* Open(std::string& error) const;

  RoomDirectory& directory_;
  std::string host_;
  int port_;
  std::set<std::string> ownAddresses_;
  redisContext* sync_ = nullptr;
  std::mutex claimMutex_;
  redisContext* claim_ = nullptr;
  std::set<std::string> published_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace relay
