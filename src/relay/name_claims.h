#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "relay/redis_directory.h"
#include "relay/room_directory.h"

namespace relay {

// Room creations of one host that wait for the shared directory to claim
// their name. The answer comes on the directory's thread; the host takes it
// on its own, or gives up waiting at the deadline, so a host never waits.
class NameClaims {
 public:
  struct Claim {
    std::uint64_t peerId = 0;
    DirectoryEntry entry;
    // The creator asked for this name; an unnamed room can do without the claim.
    bool named = false;
    int attempt = 0;
    std::int64_t deadlineMs = 0;
    // The shared directory's mark of this claim, to give it up with.
    std::string stamp;
  };
  struct Settled {
    Claim claim;
    ClaimResult result = ClaimResult::kUnavailable;
  };

  // Host thread: the id the next claim's answer comes back with, then the claim.
  std::uint64_t NextId() const { return nextId_; }
  void Add(Claim claim);
  // Any thread. An answer after the deadline is ignored.
  void Answer(std::uint64_t id, ClaimResult result);
  // Host thread: the claims answered, then those whose deadline has passed
  // (kUnavailable).
  std::vector<Settled> Take(std::int64_t nowMs);

 private:
  // By id, which is also by deadline: every claim waits the same time.
  std::map<std::uint64_t, Claim> waiting_;
  std::uint64_t nextId_ = 1;
  std::mutex answersMutex_;
  std::vector<std::pair<std::uint64_t, ClaimResult>> answers_;
};

}  // namespace relay
