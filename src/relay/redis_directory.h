#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "relay/relay_metrics.h"
#include "relay/room_directory.h"

struct redisContext;

namespace relay {

// The shared directory's answer to a name claim.
enum class ClaimResult { kClaimed, kTaken, kUnavailable };

// Shares the node's rooms with the other nodes through Redis and brings
// theirs in. Each room is one key, `duel:room:NAME`, holding where it lives
// and its counts, with an expiry that the owning node renews; the rooms of a
// node that dies leave with their keys. Talks to Redis only on threads of its
// own (one syncing, one claiming names), so that a Redis that hangs holds up
// no host thread.
class RedisDirectory {
 public:
  using ClaimDone = std::function<void(ClaimResult)>;

  RedisDirectory(RoomDirectory& directory, RelayMetrics& metrics, std::string host, int port,
                 std::set<std::string> ownAddresses);
  ~RedisDirectory();

  // Connects once; false when Redis cannot be reached.
  bool Connect(std::string& error);
  void Start();
  // Takes a name for a new room across the nodes. Never waits: `done` runs
  // on the claiming thread (at once there while Redis is away). Returns the
  // claim's stamp, for Release.
  std::string Claim(std::string name, ClaimDone done);
  // Gives up a claim whose room will not be made, though Redis may have
  // granted it (late, or to a creator who went): its key goes if it still
  // holds that claim, when Redis answers.
  void Release(std::string name, std::string stamp);
  // Redis did not answer the last time it was asked, and has not since.
  bool away() const { return away_.load(std::memory_order_relaxed); }

  static constexpr int kSyncIntervalMs = 500;
  static constexpr int kKeyLifetimeMs = 3000;
  // A sync that gets no answer for this long counts Redis as away.
  static constexpr int kSyncTimeoutMs = 1000;
  // How long a claim may wait for Redis before the host answers without it.
  static constexpr int kClaimWaitMs = 500;
  static constexpr std::size_t kMaxReleases = 4096;

 private:
  void Run();
  // False with `why` set when Redis did not answer.
  bool Sync(std::string& why);
  void RunClaims();
  redisContext* Open(int timeoutMs, std::string& error) const;
  // An outage starts or ends: one log line and the metrics, once each.
  void Down(const std::string& why);
  void Up();

  RoomDirectory& directory_;
  RelayMetrics& metrics_;
  std::string host_;
  int port_;
  std::set<std::string> ownAddresses_;
  const std::string stampPrefix_;
  std::atomic<std::uint64_t> nextStamp_{1};
  redisContext* sync_ = nullptr;
  std::set<std::string> published_;
  std::atomic<bool> away_{false};
  std::atomic<bool> stopping_{false};
  std::thread thread_;

  std::mutex claimMutex_;
  std::condition_variable claimWake_;
  struct ClaimJob {
    std::string name;
    std::string value;
    ClaimDone done;
  };
  std::deque<ClaimJob> claims_;
  std::deque<std::pair<std::string, std::string>> releases_;
  bool claimsStopping_ = false;
  redisContext* claim_ = nullptr;
  std::thread claimThread_;
};

}  // namespace relay
