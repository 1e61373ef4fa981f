#include "relay/redis_directory.h"

#include <hiredis/hiredis.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

namespace relay {
namespace {

const std::string kPrefix = "duel:room:";

std::string Value(const DirectoryEntry& e) {
  return e.address + "\t" + std::to_string(e.players) + "\t" + std::to_string(e.maxPlayers) + "\t" +
         std::to_string(e.flags);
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

RedisDirectory::RedisDirectory(RoomDirectory& directory, std::string host, int port, std::set<std::string> ownAddresses)
    : directory_(directory), host_(std::move(host)), port_(port), ownAddresses_(std::move(ownAddresses)) {}

RedisDirectory::~RedisDirectory() {
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  // Our rooms leave the directory now rather than when their keys expire.
  if (sync_ && !sync_->err) {
    for (const std::string& name : published_) {
      Reply r(redisCommand(sync_, "DEL %b", (kPrefix + name).data(), (kPrefix + name).size()));
    }
  }
  if (sync_) redisFree(sync_);
  if (claim_) redisFree(claim_);
}

redisContext* RedisDirectory::Open(std::string& error) const {
  timeval timeout{1, 0};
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
  sync_ = Open(error);
  if (!sync_) return false;
  claim_ = Open(error);
  return claim_ != nullptr;
}

void RedisDirectory::Start() {
  Sync();
  thread_ = std::thread([this] { Run(); });
}

bool RedisDirectory::Claim(const std::string& name) {
  std::lock_guard lock(claimMutex_);
  std::string error;
  if (!claim_ || claim_->err) {
    if (claim_) redisFree(claim_);
    claim_ = Open(error);
  }
  // Without Redis this node decides alone rather than refusing every room.
  if (!claim_) return true;
  const std::string key = kPrefix + name;
  const std::string value = "\t0\t1\t" + std::to_string(0x01);  // hidden until the first publish
  Reply r(
      redisCommand(claim_, "SET %b %b NX PX %d", key.data(), key.size(), value.data(), value.size(), kKeyLifetimeMs));
  if (!r.r) return true;
  return r.r->type == REDIS_REPLY_STATUS;
}

void RedisDirectory::Run() {
  auto next = std::chrono::steady_clock::now();
  while (!stopping_) {
    next += std::chrono::milliseconds(kSyncIntervalMs);
    while (!stopping_ && std::chrono::steady_clock::now() < next) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!stopping_) Sync();
  }
}

void RedisDirectory::Sync() {
  std::string error;
  if (!sync_ || sync_->err) {
    if (sync_) redisFree(sync_);
    sync_ = Open(error);
    if (!sync_) {
      std::fprintf(stderr, "duel-relay: room directory unreachable: %s\n", error.c_str());
      return;
    }
  }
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
    if (redisGetReply(sync_, &reply) != REDIS_OK) return;
    freeReplyObject(reply);
  }
  published_ = std::move(now);

  // Bring in every other node's rooms.
  std::vector<std::string> keys;
  std::string cursor = "0";
  do {
    Reply r(redisCommand(sync_, "SCAN %s MATCH duel:room:* COUNT 1000", cursor.c_str()));
    if (!r.r || r.r->type != REDIS_REPLY_ARRAY || r.r->elements != 2) return;
    cursor = r.r->element[0]->str;
    const redisReply* batch = r.r->element[1];
    for (std::size_t i = 0; i < batch->elements; ++i) keys.emplace_back(batch->element[i]->str, batch->element[i]->len);
  } while (cursor != "0");
  std::vector<DirectoryEntry> remote;
  for (const std::string& key : keys) redisAppendCommand(sync_, "GET %b", key.data(), key.size());
  for (const std::string& key : keys) {
    void* raw = nullptr;
    if (redisGetReply(sync_, &raw) != REDIS_OK) return;
    Reply r(raw);
    if (r.r->type != REDIS_REPLY_STRING) continue;
    DirectoryEntry e;
    if (!Parse(key.substr(kPrefix.size()), std::string(r.r->str, r.r->len), e)) continue;
    if (ownAddresses_.count(e.address) || e.address.empty()) continue;
    remote.push_back(std::move(e));
  }
  directory_.ReplaceRemote(remote);
}

}  // namespace relay
