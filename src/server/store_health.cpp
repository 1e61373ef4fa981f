/*
 * Turns the outcomes of store calls into flags, a last message and counters that other threads can
 * read without touching the store. Failed() sorts an exception by fault and raises either the away
 * flag or the write fault; Reached() lowers the first, Wrote() the second. The folder's state is
 * kept apart, and SetFolderState() alone changes it. Problem() and RenderMetrics() only read.
 * Flags and counters are atomics, while the mutex guards just the message string.
 */
#include "server/store_health.h"

namespace server {
namespace {

const char* FaultLabel(StoreFault fault) {
  switch (fault) {
    case StoreFault::kUnavailable:
      return "unavailable";
    case StoreFault::kDiskFull:
      return "disk_full";
    case StoreFault::kReadOnly:
      return "read_only";
    case StoreFault::kNone:
      break;
  }
  return "other";
}

}  // namespace

// The pointer form of dynamic_cast yields null for an exception that is no DatabaseError, instead
// of throwing, so such errors count as kNone.
StoreFault FaultOf(const std::exception& error) {
  const auto* store = dynamic_cast<const DatabaseError*>(&error);
  return store ? store->fault() : StoreFault::kNone;
}

void StoreHealth::Failed(const std::exception& error) {
  const StoreFault fault = FaultOf(error);
  // The fault's numeric value is the index, so each StoreFault value must stay below the array's
  // size of 4.
  errors_[static_cast<std::size_t>(fault)].fetch_add(1, std::memory_order_relaxed);
  {
    // The message is stored before away_ is raised, so a reader in Problem() that sees the store
    // away finds a message to quote.
    std::lock_guard lock(mutex_);
    lastError_ = error.what();
  }
  if (fault == StoreFault::kUnavailable) away_.store(true, std::memory_order_release);
  if (fault == StoreFault::kDiskFull || fault == StoreFault::kReadOnly) {
    writeFault_.store(fault, std::memory_order_release);
  }
}

// The exchange reads and clears in one step: of several callers after one outage, a single one
// gets true.
bool StoreHealth::Reached() { return away_.exchange(false, std::memory_order_acq_rel); }

void StoreHealth::Wrote() {
  writeFault_.store(StoreFault::kNone, std::memory_order_release);
  lastWrite_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

void StoreHealth::SetFolderState(StoreFault fault) { folderFault_.store(fault, std::memory_order_release); }

StoreFault StoreHealth::WriteFault() const {
  const StoreFault folder = folderFault_.load(std::memory_order_acquire);
  // The folder's fault wins and outlasts Wrote(), which clears only writeFault_.
  return folder != StoreFault::kNone ? folder : writeFault_.load(std::memory_order_acquire);
}

std::string StoreHealth::Problem() const {
  std::string reason;
  if (Away()) {
    std::lock_guard lock(mutex_);
    reason = "store unreachable: " + lastError_;
  } else if (WriteFault() == StoreFault::kDiskFull) {
    reason = "disk full: the store cannot commit writes";
  } else if (WriteFault() == StoreFault::kReadOnly) {
    reason = "read-only: the store cannot commit writes";
  }
  return reason;
}

std::string StoreHealth::LastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

void StoreHealth::CountCommit(std::size_t writes) {
  // A commit that held three requests' writes adds 1 here and 3 below.
  commits_.fetch_add(1, std::memory_order_relaxed);
  committedWrites_.fetch_add(writes, std::memory_order_relaxed);
}

void StoreHealth::RenderMetrics(std::string& out) const {
  out += "# HELP duel_store_errors_total Failed store calls, by fault.\n";
  out += "# TYPE duel_store_errors_total counter\n";
  for (StoreFault fault : {StoreFault::kUnavailable, StoreFault::kDiskFull, StoreFault::kReadOnly, StoreFault::kNone}) {
    out += std::string("duel_store_errors_total{fault=\"") + FaultLabel(fault) + "\"} " +
           std::to_string(errors_[static_cast<std::size_t>(fault)].load(std::memory_order_relaxed)) + "\n";
  }
  out += "# HELP duel_store_up Whether the store was reached (1) or is taken to be away (0).\n";
  out += "# TYPE duel_store_up gauge\n";
  out += std::string("duel_store_up ") + (Away() ? "0" : "1") + "\n";
  out += "# HELP duel_store_commits_total Write transactions committed; each holds one or more requests' writes.\n";
  out += "# TYPE duel_store_commits_total counter\n";
  out += "duel_store_commits_total " + std::to_string(commits_.load(std::memory_order_relaxed)) + "\n";
  out += "# HELP duel_store_committed_writes_total Requests' writes made durable.\n";
  out += "# TYPE duel_store_committed_writes_total counter\n";
  out += "duel_store_committed_writes_total " + std::to_string(committedWrites_.load(std::memory_order_relaxed)) + "\n";
}

}  // namespace server
