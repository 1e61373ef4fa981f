#include "server/group_commit.h"

namespace server {

GroupCommitter::GroupCommitter(ConnectionPool& pool, std::size_t maxBatch, Observer observer)
    : pool_(pool),
      maxBatch_(maxBatch < 1 ? 1 : maxBatch),
      observer_(std::move(observer)),
      thread_([this] { Loop(); }) {}

GroupCommitter::~GroupCommitter() { Stop(); }

void GroupCommitter::Submit(Work work, Done done) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Job{std::move(work), std::move(done), nullptr});
  }
  wake_.notify_one();
}

void GroupCommitter::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void GroupCommitter::Loop() {
  std::vector<Job> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      // No waiting for more: what arrives during this commit makes the next
      // batch, so a lone write costs one commit as before.
      const std::size_t take = std::min(queue_.size(), maxBatch_);
      batch.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.begin() + take));
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(take));
    }
    CommitBatch(batch);
    for (Job& job : batch) job.done(job.outcome);
    batch.clear();
  }
}

void GroupCommitter::CommitBatch(std::vector<Job>& batch) {
  std::exception_ptr failure;
  std::size_t written = 0;
  try {
    auto db = pool_.Acquire();
    InTransaction(*db, true, [&] {
      for (Job& job : batch) {
        db->Exec("SAVEPOINT w");
        try {
          job.work(*db);
          db->Exec("RELEASE w");
          ++written;
        } catch (const DatabaseError& e) {
          // A store failure (not a refusal) leaves the transaction in doubt:
          // give it up whole.
          if (e.fault() != StoreFault::kNone) throw;
          job.outcome = std::current_exception();
          db->Exec("ROLLBACK TO w");
          db->Exec("RELEASE w");
        } catch (...) {
          job.outcome = std::current_exception();
          db->Exec("ROLLBACK TO w");
          db->Exec("RELEASE w");
        }
      }
    });
  } catch (...) {
    failure = std::current_exception();
    for (Job& job : batch) job.outcome = failure;
    written = 0;
  }
  if (observer_) observer_(written, failure);
}

}  // namespace server
