#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/connection_pool.h"

namespace server {

// Commits the writes of concurrent requests together: one transaction and one
// sync for all that are waiting, instead of one each. Each write runs in a
// savepoint of its own, so a refused one (a name already taken) is undone
// without touching the others, and each is told its outcome only after the
// commit that holds it returned, that is once it is durable.
class GroupCommitter {
 public:
  // Runs inside the shared transaction; throws to refuse the write.
  using Work = std::function<void(DatabaseConnection&)>;
  // Called on the committer's thread after the commit: no exception when the
  // write is durable, else why it was refused or failed.
  using Done = std::function<void(std::exception_ptr)>;
  // Told of each transaction's outcome (the writes it held, the failure).
  using Observer = std::function<void(std::size_t writes, const std::exception_ptr& failure)>;

  GroupCommitter(ConnectionPool& pool, std::size_t maxBatch, Observer observer);
  ~GroupCommitter();
  GroupCommitter(const GroupCommitter&) = delete;
  GroupCommitter& operator=(const GroupCommitter&) = delete;

  void Submit(Work work, Done done);
  // Commits what is queued, then stops the thread.
  void Stop();

 private:
  struct Job {
    Work work;
    Done done;
    std::exception_ptr outcome;
  };
  void Loop();
  void CommitBatch(std::vector<Job>& batch);

  ConnectionPool& pool_;
  std::size_t maxBatch_;
  Observer observer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace server
