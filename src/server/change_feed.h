#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/database.h"

namespace server {

// Tells a copy over PostgreSQL whether a board may have changed since its
// last catch-up, so that a list request pays no round trip to the store when
// nothing did. It learns of this copy's own writes before they are answered
// (so a copy never serves a board older than what it acknowledged), and of
// other copies' writes from the store's notices (LISTEN/NOTIFY): each copy
// announces what its commits changed, on a connection of its own and after
// the commit, so that no commit waits on the store's notice lock. While the
// notices cannot be trusted (not yet listening, the listener lost), every
// request catches up as before; and a board not caught up for a second is
// caught up anyway, so a lost notice costs at most that.
class ChangeFeed {
 public:
  using Factory = std::function<std::unique_ptr<DatabaseConnection>()>;

  // `url` is PostgreSQL's; `stats` the boards; `announcer` opens the
  // connection that sends the notices; `answerTimeout` bounds every wait on
  // the store.
  ChangeFeed(std::string url, const std::vector<std::string>& stats, Factory announcer,
             std::chrono::milliseconds answerTimeout);
  ~ChangeFeed();
  ChangeFeed(const ChangeFeed&) = delete;
  ChangeFeed& operator=(const ChangeFeed&) = delete;

  // What a catch-up of `stat` starts from; `needed` is false when nothing
  // can have changed since the last one.
  struct Ticket {
    bool needed = true;
    std::uint64_t seen = 0;
  };
  Ticket Check(const std::string& stat);
  // The catch-up that took `ticket` has applied what the store held.
  void CaughtUp(const std::string& stat, const Ticket& ticket);
  // This copy committed changes of these boards (empty: of names, which
  // every board shows); called before the writes are answered.
  void Changed(const std::vector<std::string>& stats);
  // Whether the notices are trusted now.
  bool Listening() const { return listening_.load(std::memory_order_acquire); }

 private:
  struct Board {
    std::atomic<std::uint64_t> changes{1};
    std::atomic<std::uint64_t> applied{0};
    std::atomic<std::int64_t> caughtUpAt{0};
  };
  Board* BoardOf(const std::string& stat);
  void Bump(const std::string& stat);
  void BumpAll();
  void Listen();
  void Announce();
  // Sleeps up to `wait`; false once stopping.
  bool Pause(std::chrono::milliseconds wait);
  bool Stopping();

  std::string url_;
  Factory announcer_;
  std::chrono::milliseconds answerTimeout_;
  // Made once: looked up without a lock.
  std::unordered_map<std::string, std::unique_ptr<Board>> boards_;
  std::atomic<bool> listening_{false};
  // The announcer's backend, whose notices this copy already knows of.
  std::atomic<int> ownBackend_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  // Boards changed here and not yet announced; "*" for names.
  std::set<std::string> unannounced_;
  std::thread listener_;
  std::thread announcerThread_;
};

}  // namespace server
