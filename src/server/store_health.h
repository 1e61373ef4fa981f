#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "server/database.h"

namespace server {

// What this copy knows of its store, for the readiness check, the routes and
// /metrics. It learns from the outcome of every store call and from the probe
// that runs while something is wrong; reading it never waits on the store.
class StoreHealth {
 public:
  // Start-up (schema, rankings) has finished.
  void Started() { starting_.store(false, std::memory_order_release); }
  bool Starting() const { return starting_.load(std::memory_order_acquire); }

  // A store call failed; counted by fault. A store that was not reached is
  // taken to be away until the probe reaches it again.
  void Failed(const std::exception& error);
  // The probe reached the store; true when it had been away.
  bool Reached();
  // A write committed, or the probe's write did: the disk takes writes again.
  void Wrote();
  // When that last happened (steady clock), for a probe that need not ask
  // while writes commit anyway.
  std::chrono::steady_clock::time_point LastWrite() const {
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(lastWrite_.load(std::memory_order_relaxed)));
  }
  // The folder of an embedded store, as the probe found it.
  void SetFolderState(StoreFault fault);

  bool Away() const { return away_.load(std::memory_order_acquire); }
  // The fault that keeps writes from committing, if any.
  StoreFault WriteFault() const;
  // The same as the last failed write found it (not the folder's state).
  StoreFault RecordedWriteFault() const { return writeFault_.load(std::memory_order_acquire); }
  // Empty when the store serves; otherwise the reason, for the readiness check.
  std::string Problem() const;
  // What the last failed store call said.
  std::string LastError() const;

  // Prometheus lines: store errors by fault, whether the store is reached,
  // commits and the writes they held.
  void RenderMetrics(std::string& out) const;
  void CountCommit(std::size_t writes);

 private:
  std::atomic<bool> starting_{true};
  std::atomic<bool> away_{false};
  std::atomic<StoreFault> writeFault_{StoreFault::kNone};
  std::atomic<StoreFault> folderFault_{StoreFault::kNone};
  mutable std::mutex mutex_;
  std::string lastError_;
  // By StoreFault, kNone counting the other failures.
  std::array<std::atomic<std::uint64_t>, 4> errors_{};
  std::atomic<std::chrono::steady_clock::rep> lastWrite_{0};
  std::atomic<std::uint64_t> commits_{0};
  std::atomic<std::uint64_t> committedWrites_{0};
};

// The fault a failed store call stands for (kNone: not a store fault).
StoreFault FaultOf(const std::exception& error);

}  // namespace server
