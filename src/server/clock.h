#pragma once

#include <chrono>
#include <cstdint>

namespace server {

// Where the service reads the time. The program passes the system's clocks;
// tests pass one they move by hand, so that expiry and rate limits are
// checked at exact moments without waiting.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the epoch: session expiry and account creation, which are
  // stored and so must mean the same to every copy and after a restart.
  virtual std::int64_t NowSeconds() const = 0;
  // Never steps back: rate limits and latencies.
  virtual std::chrono::steady_clock::time_point Steady() const = 0;
};

class SystemClock : public Clock {
 public:
  std::int64_t NowSeconds() const override {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  std::chrono::steady_clock::time_point Steady() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace server
