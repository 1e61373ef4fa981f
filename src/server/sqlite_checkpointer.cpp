#include "server/sqlite_checkpointer.h"

#include <algorithm>
#include <cstdio>

namespace server {
namespace {

// Failed checkpoints are logged at most this often, with the count since the last line.
constexpr auto kLogInterval = std::chrono::seconds(10);
// Copies beside the writers before a restart, at most: writers that append
// as fast as the copy goes would otherwise keep it from ever restarting.
constexpr int kMaxCatchUpPasses = 8;

}  // namespace

void SqliteCheckpointer::Shared::Committed(int pages) {
  walPages.store(pages, std::memory_order_relaxed);
  // A log shorter than what was copied of it has started over.
  const int copied = copiedPages.load(std::memory_order_relaxed);
  const int waiting = pages >= copied ? pages - copied : pages;
  if (waiting < limits.checkpointPages && pages < limits.walLimitPages) return;
  {
    std::lock_guard lock(mutex);
    if (due) return;
    due = true;
  }
  wake.notify_one();
}

SqliteCheckpointer::SqliteCheckpointer(std::string path, Limits limits)
    : path_(std::move(path)), shared_(std::make_shared<Shared>()) {
  shared_->limits = limits;
  thread_ = std::thread([this] { Loop(); });
}

SqliteCheckpointer::~SqliteCheckpointer() { Stop(); }

WalControl SqliteCheckpointer::Control() const {
  WalControl control;
  control.committed = [shared = shared_](int walPages) { shared->Committed(walPages); };
  // A log that grew past its limit (a reader held it) is cut back once it starts over.
  control.fileLimitPages = shared_->limits.walLimitPages;
  return control;
}

void SqliteCheckpointer::Stop() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->wake.notify_all();
  if (thread_.joinable()) thread_.join();
  db_.reset();
}

bool SqliteCheckpointer::Pause(std::chrono::milliseconds wait) {
  std::unique_lock lock(shared_->mutex);
  return !shared_->wake.wait_for(lock, wait, [&] { return shared_->stopping; });
}

void SqliteCheckpointer::Loop() {
  for (;;) {
    {
      std::unique_lock lock(shared_->mutex);
      shared_->wake.wait(lock, [&] { return shared_->stopping || shared_->due; });
      if (shared_->stopping) return;
    }
    bool failed = false;
    try {
      Run();
    } catch (const std::exception& e) {
      failed = true;
      failures_.fetch_add(1, std::memory_order_relaxed);
      // A connection that failed may be one opened read-only: open afresh.
      db_.reset();
      ++unlogged_;
      const auto now = std::chrono::steady_clock::now();
      if (now - lastLogged_ >= kLogInterval) {
        std::fprintf(stderr, "duel-backend: checkpoint failed (%llu since the last line): %s\n",
                     static_cast<unsigned long long>(unlogged_), e.what());
        lastLogged_ = now;
        unlogged_ = 0;
      }
    }
    {
      // The commits made while this ran asked against what was copied
      // before it: the next commit asks again.
      std::lock_guard lock(shared_->mutex);
      shared_->due = false;
    }
    if (failed && !Pause(shared_->limits.retryAfter)) return;
  }
}

void SqliteCheckpointer::Run() {
  const Limits& limits = shared_->limits;
  if (!db_) db_ = std::make_unique<SqliteConnection>(path_, limits.restartWait);
  // One opened while the folder could not be written never copies a page.
  if (!db_->Usable()) {
    db_.reset();
    throw DatabaseError("cannot checkpoint: the store was opened read-only", false, StoreFault::kReadOnly);
  }
  CheckpointResult result = db_->Checkpoint(false);
  passive_.fetch_add(1, std::memory_order_relaxed);
  if (result.copiedPages >= 0) shared_->copiedPages.store(result.copiedPages, std::memory_order_relaxed);
  if (result.walPages < limits.walLimitPages) return;
  // The restart holds the writers while it copies what came since the last
  // copy: keep copying beside them while that shrinks, so the hold is short,
  // but not while the log grows far past its limit.
  const int catchUpLimit = limits.walLimitPages + limits.walLimitPages / 8;
  int waiting = shared_->walPages.load(std::memory_order_relaxed) - std::max(result.copiedPages, 0);
  for (int pass = 0; pass < kMaxCatchUpPasses && waiting > limits.checkpointPages / 4 &&
                     shared_->walPages.load(std::memory_order_relaxed) < catchUpLimit;
       ++pass) {
    result = db_->Checkpoint(false);
    passive_.fetch_add(1, std::memory_order_relaxed);
    if (result.copiedPages < 0) break;
    shared_->copiedPages.store(result.copiedPages, std::memory_order_relaxed);
    const int left = shared_->walPages.load(std::memory_order_relaxed) - result.copiedPages;
    if (left >= waiting) break;
    waiting = left;
  }
  const auto started = std::chrono::steady_clock::now();
  result = db_->Checkpoint(true);
  holdNanoseconds_.fetch_add(
      static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count()),
      std::memory_order_relaxed);
  restarts_.fetch_add(1, std::memory_order_relaxed);
  if (result.copiedPages >= 0) shared_->copiedPages.store(result.copiedPages, std::memory_order_relaxed);
}

void SqliteCheckpointer::RenderMetrics(std::string& out) const {
  out +=
      "# HELP duel_store_checkpoints_total Checkpoints of the embedded store's log, by mode (passive: beside the"
      " writers; restart: writers held so that the log starts over).\n";
  out += "# TYPE duel_store_checkpoints_total counter\n";
  out += "duel_store_checkpoints_total{mode=\"passive\"} " + std::to_string(passive_.load(std::memory_order_relaxed)) +
         "\n";
  out += "duel_store_checkpoints_total{mode=\"restart\"} " + std::to_string(restarts_.load(std::memory_order_relaxed)) +
         "\n";
  out += "# HELP duel_store_checkpoint_hold_seconds_total Time the restarts held this process's writers.\n";
  out += "# TYPE duel_store_checkpoint_hold_seconds_total counter\n";
  char held[64];
  std::snprintf(held, sizeof held, "duel_store_checkpoint_hold_seconds_total %.6f\n",
                static_cast<double>(holdNanoseconds_.load(std::memory_order_relaxed)) / 1e9);
  out += held;
  out += "# HELP duel_store_checkpoint_failures_total Checkpoints that failed (full disk, read-only folder).\n";
  out += "# TYPE duel_store_checkpoint_failures_total counter\n";
  out += "duel_store_checkpoint_failures_total " + std::to_string(failures_.load(std::memory_order_relaxed)) + "\n";
  out += "# HELP duel_store_wal_pages Pages in the embedded store's log after the last commit.\n";
  out += "# TYPE duel_store_wal_pages gauge\n";
  out += "duel_store_wal_pages " + std::to_string(shared_->walPages.load(std::memory_order_relaxed)) + "\n";
}

}  // namespace server
