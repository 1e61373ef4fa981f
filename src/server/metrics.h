#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace server {

// Request counts and latencies per route, rendered in the Prometheus text format.
// Recording takes no lock: every request of the hot routes passes here.
class Metrics {
 public:
  class Route;
  // The counters of `name`, made on first use; the reference stays valid.
  Route& Register(const std::string& name);
  void Record(Route& route, int status, double seconds);
  // `gauges` adds lines computed at scrape time (leaderboard sizes and the like).
  std::string Render(const std::function<void(std::string&)>& gauges) const;

  static constexpr std::array<double, 10> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.5, 1.0};
  static constexpr int kFirstStatus = 100;
  static constexpr int kLastStatus = 599;

  class Route {
   public:
    explicit Route(std::string name) : name_(std::move(name)) {}

   private:
    friend class Metrics;
    std::string name_;
    std::array<std::atomic<std::uint64_t>, kLastStatus - kFirstStatus + 1> byStatus_{};
    std::array<std::atomic<std::uint64_t>, kBuckets.size()> buckets_{};
    std::atomic<std::uint64_t> count_{0};
    std::atomic<std::uint64_t> nanoseconds_{0};
  };

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::unique_ptr<Route>> routes_;
};

}  // namespace server
