#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <span>
#include <vector>

#include "server/connection_pool.h"

namespace server {

// Commits the writes of concurrent requests together: one transaction and one
// sync for all that are waiting, instead of one each. A write that is refused
// (a name already taken) is undone without touching the others, and each is
// told its outcome only after the commit that holds it returned, that is once
// it is durable.
//
// Several committers may run side by side, each with a connection of its own
// (PostgreSQL runs their transactions at once; SQLite has one writer and
// gets one committer). A write goes to the committer its key picks, so the
// writes of one player never meet in two open transactions.
class GroupCommitter {
 public:
  // Runs inside the shared transaction; throws to refuse the write. It may
  // be run more than once (the group may be run again), so it keeps no
  // outcome but its last.
  using Work = std::function<void(DatabaseConnection&)>;
  // Called on the committer's thread after the commit: no exception when the
  // write is durable, else why it was refused or failed.
  using Done = std::function<void(std::exception_ptr)>;
  // Told of each transaction's outcome (the writes it held, the failure).
  // Called from every committer's thread.
  using Observer = std::function<void(std::size_t writes, const std::exception_ptr& failure)>;

  GroupCommitter(ConnectionPool& pool, std::size_t committers, std::size_t maxBatch, Observer observer);
  ~GroupCommitter();
  GroupCommitter(const GroupCommitter&) = delete;
  GroupCommitter& operator=(const GroupCommitter&) = delete;

  void Submit(std::uint64_t key, Work work, Done done);
  // Commits what is queued, then stops the threads.
  void Stop();

 private:
  struct Job {
    Work work;
    Done done;
    std::exception_ptr outcome;
  };
  struct Lane {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<Job> queue;
    bool stopping = false;
    std::thread thread;
  };
  void Loop(Lane& lane);
  void CommitBatch(std::vector<Job>& batch);
  // One try at the batch; false when a write was refused and `apart` was
  // not asked for (then nothing is committed).
  bool TryBatch(DatabaseConnection& db, std::span<Job> batch, bool apart, std::size_t& written);
  // Each write of the batch in a transaction of its own, each run again on a
  // lost race: after a group lost one, since two groups that take the same
  // names in other orders deadlock again whenever they run again together.
  // Returns how many were written; `lastFailure` is the last store failure
  // that failed one (none when each was written or refused).
  std::size_t CommitAlone(std::span<Job> batch, std::exception_ptr& lastFailure);

  ConnectionPool& pool_;
  std::size_t maxBatch_;
  Observer observer_;
  std::vector<std::unique_ptr<Lane>> lanes_;
};

}  // namespace server
