#include "relay/redis_directory.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <sstream>
#include <vector>

namespace relay {
namespace {

const std::string kPrefix = "duel:room:";

// Deletes a claim's key only while it still holds that claim's value.
constexpr const char* kReleaseScript =
    "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end return 0";

std::string StampPrefix() {
  std::random_device random;
  char text[32];
  std::snprintf(text, sizeof text, "%08x%08x-", random(), random());
  return text;
}

// The master's rating comes after the fields that nodes of before rated
// joins read, so that they still read the rest.
std::string Value(const DirectoryEntry& e) {
  return e.address + "\t" + std::to_string(e.players) + "\t" + std::to_string(e.maxPlayers) + "\t" +
         std::to_string(e.flags) + "\t" + std::to_string(e.rating);
}

bool Parse(const std::string& name, const std::string& value, DirectoryEntry& e) {
  std::istringstream in(value);
  std::string address;
  int players = 0, maxPlayers = 0, flags = 0;
  if (!std::getline(in, address, '\t') || !(in >> players >> maxPlayers >> flags)) return false;
  if (players < 0 || players > 255 || maxPlayers < 1 || maxPlayers > 255 || flags < 0 || flags > 255) return false;
  e.name = name;
  e.address = address;
  e.players = static_cast<std::uint8_t>(players);
  e.maxPlayers = static_cast<std::uint8_t>(maxPlayers);
  e.flags = static_cast<std::uint8_t>(flags);
  // A node of before rated joins writes none: its rooms' masters count as unrated.
  int rating = net::kDefaultRating;
  if (!(in >> rating) || rating < 0 || rating > 65535) rating = net::kDefaultRating;
  e.rating = static_cast<std::uint16_t>(rating);
  e.host = -1;
  return true;
}

struct Reply {
  redisReply* r;
  explicit Reply(void* p) : r(static_cast<redisReply*>(p)) {}
  ~Reply() {
    if (r) freeReplyObject(r);
  }
};

}  // namespace

RedisDirectory::RedisDirectory(RoomDirectory& directory, RelayMetrics& metrics, std::string host, int port,
                               std::set<std::string> ownAddresses)
    : directory_(directory),
      metrics_(metrics),
      host_(std::move(host)),
      port_(port),
      ownAddresses_(std::move(ownAddresses)),
      stampPrefix_(StampPrefix()) {}

RedisDirectory::~RedisDirectory() {
  stopping_ = true;
  {
    std::lock_guard lock(claimMutex_);
    claimsStopping_ = true;
  }
  claimWake_.notify_all();
  if (claimThread_.joinable()) claimThread_.join();
  if (thread_.joinable()) thread_.join();
  // Our rooms leave the directory now rather than when their keys expire;
  // a Redis that is away would only make the goodbye wait.
  if (sync_ && !sync_->err && !away()) {
    for (const std::string& name : published_) {
      const std::string key = kPrefix + name;
      redisAppendCommand(sync_, "DEL %b", key.data(), key.size());
    }
    for (std::size_t i = 0; i < published_.size(); ++i) {
      void* reply = nullptr;
      if (redisGetReply(sync_, &reply) != REDIS_OK) break;
      freeReplyObject(reply);
    }
  }
  if (sync_) redisFree(sync_);
  if (claim_) redisFree(claim_);
}

redisContext* RedisDirectory::Open(int timeoutMs, std::string& error) const {
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  redisContext* c = redisConnectWithTimeout(host_.c_str(), port_, timeout);
  if (!c || c->err) {
    error = c ? c->errstr : "cannot allocate a Redis connection";
    if (c) redisFree(c);
    return nullptr;
  }
  redisSetTimeout(c, timeout);
  return c;
}

bool RedisDirectory::Connect(std::string& error) {
  sync_ = Open(kSyncTimeoutMs, error);
  if (!sync_) return false;
  claim_ = Open(kClaimWaitMs, error);
  if (!claim_) return false;
  metrics_.directoryUp = 1;
  return true;
}

void RedisDirectory::Start() {
  std::string why;
  if (!Sync(why)) Down(why);
  thread_ = std::thread([this] { Run(); });
  claimThread_ = std::thread([this] { RunClaims(); });
}

void RedisDirectory::Down(const std::string& why) {
  if (away_.exchange(true)) return;
  ++metrics_.directoryOutages;
  metrics_.directoryUp = 0;
  std::fprintf(stderr,
               "duel-relay: room directory not answering (%s); rooms with a name are refused until it is back\n",
               why.c_str());
}

void RedisDirectory::Up() {
  if (!away_.exchange(false)) return;
  metrics_.directoryUp = 1;
  // Releases that waited for Redis go now. Under the lock, so that the
  // claiming thread cannot miss the wake between its check and its wait.
  {
    std::lock_guard lock(claimMutex_);
    claimWake_.notify_one();
  }
  std::fprintf(stderr, "duel-relay: room directory answering again\n");
}

std::string RedisDirectory::Claim(std::string name, ClaimDone done) {
  // Hidden and nowhere until the first publish; the stamp tells this claim's
  // key from any other's.
  std::string value = "\t0\t1\t" + std::to_string(net::kRoomHidden) + "\t" + std::to_string(net::kDefaultRating) +
                      "\t" + stampPrefix_ + std::to_string(nextStamp_.fetch_add(1, std::memory_order_relaxed));
  {
    std::lock_guard lock(claimMutex_);
    claims_.push_back({std::move(name), value, std::move(done)});
  }
  claimWake_.notify_one();
  return value;
}

void RedisDirectory::Release(std::string name, std::string value) {
  {
    std::lock_guard lock(claimMutex_);
    // Claim keys expire by themselves; this only spares a name the wait.
    if (releases_.size() >= kMaxReleases) releases_.pop_front();
    releases_.emplace_back(std::move(name), std::move(value));
  }
  claimWake_.notify_one();
}

void RedisDirectory::RunClaims() {
  for (;;) {
    std::deque<ClaimJob> jobs;
    std::deque<std::pair<std::string, std::string>> releases;
    {
      std::unique_lock lock(claimMutex_);
      claimWake_.wait(lock, [&] { return claimsStopping_ || !claims_.empty() || (!releases_.empty() && !away()); });
      if (claimsStopping_) return;
      jobs.swap(claims_);
      releases.swap(releases_);
    }
    std::size_t answered = 0;
    std::size_t released = 0;
    // While Redis is away the sync thread watches for its return; asking
    // here too would only make every claim wait out its time.
    if (!away()) {
      std::string why;
      if (!claim_ || claim_->err) {
        if (claim_) redisFree(claim_);
        claim_ = Open(kClaimWaitMs, why);
      }
      if (claim_) {
        // Everything that queued up goes in one round trip, the releases
        // first: a name given up and asked for again is free for the ask.
        for (const auto& [name, value] : releases) {
          const std::string key = kPrefix + name;
          redisAppendCommand(claim_, "EVAL %s 1 %b %b", kReleaseScript, key.data(), key.size(), value.data(),
                             value.size());
        }
        for (const ClaimJob& job : jobs) {
          const std::string key = kPrefix + job.name;
          redisAppendCommand(claim_, "SET %b %b NX PX %d", key.data(), key.size(), job.value.data(), job.value.size(),
                             kKeyLifetimeMs);
        }
        while (released < releases.size()) {
          void* raw = nullptr;
          if (redisGetReply(claim_, &raw) != REDIS_OK) break;
          freeReplyObject(raw);
          ++released;
        }
        while (released == releases.size() && answered < jobs.size()) {
          void* raw = nullptr;
          if (redisGetReply(claim_, &raw) != REDIS_OK) break;
          Reply r(raw);
          const ClaimResult result = r.r->type == REDIS_REPLY_STATUS ? ClaimResult::kClaimed
                                     : r.r->type == REDIS_REPLY_NIL  ? ClaimResult::kTaken
                                                                     : ClaimResult::kUnavailable;
          jobs[answered++].done(result);
        }
        if (released < releases.size() || answered < jobs.size()) why = claim_->errstr;
      }
      if (released < releases.size() || answered < jobs.size()) Down(why);
    }
    for (; answered < jobs.size(); ++answered) jobs[answered].done(ClaimResult::kUnavailable);
    if (released < releases.size()) {
      // Kept for when Redis is back.
      std::lock_guard lock(claimMutex_);
      releases_.insert(releases_.begin(), releases.begin() + static_cast<std::ptrdiff_t>(released), releases.end());
      while (releases_.size() > kMaxReleases) releases_.pop_front();
    }
  }
}

void RedisDirectory::Run() {
  auto next = std::chrono::steady_clock::now();
  while (!stopping_) {
    next += std::chrono::milliseconds(kSyncIntervalMs);
    while (!stopping_ && std::chrono::steady_clock::now() < next) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (stopping_) break;
    std::string why;
    if (Sync(why)) {
      Up();
    } else {
      Down(why);
    }
    // A sync that waited out its time does not make the next ones hurry.
    next = std::max(next, std::chrono::steady_clock::now());
  }
}

bool RedisDirectory::Sync(std::string& why) {
  if (!sync_ || sync_->err) {
    if (sync_) redisFree(sync_);
    sync_ = Open(kSyncTimeoutMs, why);
    if (!sync_) return false;
  }
  auto failed = [&] {
    why = sync_->err ? sync_->errstr : "unexpected reply";
    return false;
  };
  // Publish ours, renewing their expiry; drop the keys of rooms that went.
  std::set<std::string> now;
  int queued = 0;
  for (const DirectoryEntry& e : directory_.Local()) {
    if (e.reserved) continue;
    const std::string key = kPrefix + e.name;
    const std::string value = Value(e);
    redisAppendCommand(sync_, "SET %b %b PX %d", key.data(), key.size(), value.data(), value.size(), kKeyLifetimeMs);
    ++queued;
    now.insert(e.name);
  }
  for (const std::string& name : published_) {
    if (now.count(name)) continue;
    const std::string key = kPrefix + name;
    redisAppendCommand(sync_, "DEL %b", key.data(), key.size());
    ++queued;
  }
  for (int i = 0; i < queued; ++i) {
    void* reply = nullptr;
    if (redisGetReply(sync_, &reply) != REDIS_OK) return failed();
    freeReplyObject(reply);
  }
  published_ = std::move(now);

  // Bring in every other node's rooms.
  std::vector<std::string> keys;
  std::string cursor = "0";
  do {
    Reply r(redisCommand(sync_, "SCAN %s MATCH duel:room:* COUNT 1000", cursor.c_str()));
    if (!r.r || r.r->type != REDIS_REPLY_ARRAY || r.r->elements != 2) return failed();
    cursor = r.r->element[0]->str;
    const redisReply* batch = r.r->element[1];
    for (std::size_t i = 0; i < batch->elements; ++i) keys.emplace_back(batch->element[i]->str, batch->element[i]->len);
  } while (cursor != "0");
  std::vector<DirectoryEntry> remote;
  for (const std::string& key : keys) redisAppendCommand(sync_, "GET %b", key.data(), key.size());
  for (const std::string& key : keys) {
    void* raw = nullptr;
    if (redisGetReply(sync_, &raw) != REDIS_OK) return failed();
    Reply r(raw);
    if (r.r->type != REDIS_REPLY_STRING) continue;
    DirectoryEntry e;
    if (!Parse(key.substr(kPrefix.size()), std::string(r.r->str, r.r->len), e)) continue;
    if (ownAddresses_.count(e.address) || e.address.empty()) continue;
    remote.push_back(std::move(e));
  }
  directory_.ReplaceRemote(remote);
  return true;
}

}  // namespace relay
