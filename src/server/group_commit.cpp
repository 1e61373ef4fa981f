#include "server/group_commit.h"

namespace server {
namespace {

// A write that lost a race to another (a deadlock) is run again, alone,
// this many times before it is failed.
constexpr int kTries = 3;

// Thrown inside a try without savepoints when a write was refused.
struct Refused {};

}  // namespace

GroupCommitter::GroupCommitter(ConnectionPool& pool, std::size_t committers, std::size_t maxBatch, Observer observer)
    : pool_(pool), maxBatch_(maxBatch < 1 ? 1 : maxBatch), observer_(std::move(observer)) {
  if (committers < 1) committers = 1;
  for (std::size_t i = 0; i < committers; ++i) lanes_.push_back(std::make_unique<Lane>());
  for (auto& lane : lanes_) lane->thread = std::thread([this, &lane = *lane] { Loop(lane); });
}

GroupCommitter::~GroupCommitter() { Stop(); }

void GroupCommitter::Submit(std::uint64_t key, Work work, Done done) {
  Lane& lane = *lanes_[key % lanes_.size()];
  {
    std::lock_guard lock(lane.mutex);
    lane.queue.push_back(Job{std::move(work), std::move(done), nullptr});
  }
  lane.wake.notify_one();
}

void GroupCommitter::Stop() {
  for (auto& lane : lanes_) {
    {
      std::lock_guard lock(lane->mutex);
      lane->stopping = true;
    }
    lane->wake.notify_one();
  }
  for (auto& lane : lanes_) {
    if (lane->thread.joinable()) lane->thread.join();
  }
}

void GroupCommitter::Loop(Lane& lane) {
  std::vector<Job> batch;
  for (;;) {
    {
      std::unique_lock lock(lane.mutex);
      lane.wake.wait(lock, [&] { return lane.stopping || !lane.queue.empty(); });
      if (lane.queue.empty()) return;
      // No waiting for more: what arrives during this commit makes the next
      // batch, so a lone write costs one commit as before.
      const std::size_t take = std::min(lane.queue.size(), maxBatch_);
      batch.assign(std::make_move_iterator(lane.queue.begin()), std::make_move_iterator(lane.queue.begin() + take));
      lane.queue.erase(lane.queue.begin(), lane.queue.begin() + static_cast<std::ptrdiff_t>(take));
    }
    CommitBatch(batch);
    for (Job& job : batch) job.done(job.outcome);
    batch.clear();
  }
}

bool GroupCommitter::TryBatch(DatabaseConnection& db, std::span<Job> batch, bool apart, std::size_t& written) {
  written = 0;
  for (Job& job : batch) job.outcome = nullptr;
  // Together, the writes need not wait for each other's answers: a failure
  // of any fails the try, and the group runs again apart.
  db.DeferWrites(!apart);
  struct Undefer {
    DatabaseConnection& db;
    ~Undefer() { db.DeferWrites(false); }
  } undefer{db};
  try {
    InTransaction(db, true, [&] {
      for (Job& job : batch) {
        if (apart) db.Exec("SAVEPOINT w");
        try {
          job.work(db);
          if (apart) db.Exec("RELEASE w");
          ++written;
        } catch (const DatabaseError& e) {
          // A store failure (not a refusal) leaves the transaction in doubt,
          // and a lost race is the whole transaction's: give it up whole.
          if (e.fault() != StoreFault::kNone || e.lostRace()) throw;
          job.outcome = std::current_exception();
          if (!apart) throw Refused{};
          db.Exec("ROLLBACK TO w");
          db.Exec("RELEASE w");
        } catch (...) {
          job.outcome = std::current_exception();
          if (!apart) throw Refused{};
          db.Exec("ROLLBACK TO w");
          db.Exec("RELEASE w");
        }
      }
    });
  } catch (const Refused&) {
    return false;
  } catch (const DatabaseError& e) {
    // A write's refusal may show only at the commit, which waits for the
    // answers of them all.
    if (!apart && e.fault() == StoreFault::kNone && !e.lostRace()) return false;
    throw;
  } catch (...) {
    if (!apart) return false;
    throw;
  }
  return true;
}

void GroupCommitter::CommitBatch(std::vector<Job>& batch) {
  std::exception_ptr failure;
  std::size_t written = 0;
  // Most groups hold no refusal: they run without a savepoint per write
  // (two round trips each on PostgreSQL). A group with one is rolled back
  // and run again with them, so the refused write is undone alone.
  bool apart = false;
  for (;;) {
    try {
      auto db = pool_.Acquire();
      if (TryBatch(*db, batch, apart, written)) break;
      apart = true;
    } catch (const DatabaseError& e) {
      if (e.lostRace()) {
        // Each write then stands or falls alone, with its own outcome.
        std::exception_ptr lastFailure;
        written = CommitAlone(batch, lastFailure);
        if (observer_) observer_(written, lastFailure);
        return;
      }
      failure = std::current_exception();
      break;
    } catch (...) {
      failure = std::current_exception();
      break;
    }
  }
  if (failure) {
    for (Job& job : batch) job.outcome = failure;
    written = 0;
  }
  if (observer_) observer_(written, failure);
}

std::size_t GroupCommitter::CommitAlone(std::span<Job> batch, std::exception_ptr& lastFailure) {
  std::size_t written = 0;
  for (Job& job : batch) {
    for (int attempt = 1;; ++attempt) {
      std::size_t one = 0;
      try {
        auto db = pool_.Acquire();
        TryBatch(*db, std::span<Job>(&job, 1), true, one);
        written += one;
        break;
      } catch (const DatabaseError& e) {
        if (e.lostRace() && attempt < kTries) continue;
        job.outcome = lastFailure = std::current_exception();
        break;
      } catch (...) {
        job.outcome = lastFailure = std::current_exception();
        break;
      }
    }
  }
  return written;
}

}  // namespace server
