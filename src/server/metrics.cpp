/*
 * Counts answered requests per route and writes the totals as Prometheus text. Registering a route
 * and rendering share one mutex that guards the route map, while recording touches just the
 * atomics of a route obtained earlier. A scrape can therefore run while requests are being
 * counted.
 */
#include "server/metrics.h"

#include <algorithm>
#include <cstdio>

namespace server {

// The map holds pointers, so a Route stays at its address when other names are added, and the same
// name gives back the same counters.
Metrics::Route& Metrics::Register(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto& slot = routes_[name];
  if (!slot) slot = std::make_unique<Route>(name);
  return *slot;
}

void Metrics::Record(Route& route, int status, double seconds) {
  // Out-of-range codes land in the end slots: 0 counts as 100 (index 0) and 700 as 599 (index
  // 499).
  const int index = std::clamp(status, kFirstStatus, kLastStatus) - kFirstStatus;
  route.byStatus_[static_cast<std::size_t>(index)].fetch_add(1, std::memory_order_relaxed);
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    // Buckets are cumulative as Prometheus expects, so there is no break: 0.003 s adds to the
    // seven bounds from 0.005 up, and 2 s to none, showing only in count_.
    if (seconds <= kBuckets[i]) route.buckets_[i].fetch_add(1, std::memory_order_relaxed);
  }
  // Whole nanoseconds let the sum be an integer atomic: 0.5 s adds 500000000, which Render divides
  // by 1e9 again.
  route.nanoseconds_.fetch_add(static_cast<std::uint64_t>(std::max(0.0, seconds) * 1e9), std::memory_order_relaxed);
  route.count_.fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::Render(const std::function<void(std::string&)>& gauges) const {
  std::string out;
  char line[256];
  // Held until return, including while `gauges` runs, so that callback must not call Register or
  // Render on this object.
  std::lock_guard lock(mutex_);
  out += "# HELP duel_http_requests_total HTTP requests answered, by route and status.\n";
  out += "# TYPE duel_http_requests_total counter\n";
  for (const auto& [name, route] : routes_) {
    for (std::size_t i = 0; i < route->byStatus_.size(); ++i) {
      const std::uint64_t count = route->byStatus_[i].load(std::memory_order_relaxed);
      if (count == 0) continue;
      std::snprintf(line, sizeof line, "duel_http_requests_total{route=\"%s\",status=\"%d\"} %llu\n", name.c_str(),
                    static_cast<int>(i) + kFirstStatus, static_cast<unsigned long long>(count));
      out += line;
    }
  }
  out += "# HELP duel_http_request_duration_seconds Time to answer a request, by route.\n";
  out += "# TYPE duel_http_request_duration_seconds histogram\n";
  for (const auto& [name, route] : routes_) {
    const std::uint64_t count = route->count_.load(std::memory_order_relaxed);
    if (count == 0) continue;
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
      std::snprintf(line, sizeof line, "duel_http_request_duration_seconds_bucket{route=\"%s\",le=\"%g\"} %llu\n",
                    name.c_str(), kBuckets[i],
                    static_cast<unsigned long long>(route->buckets_[i].load(std::memory_order_relaxed)));
      out += line;
    }
    const double sum = static_cast<double>(route->nanoseconds_.load(std::memory_order_relaxed)) / 1e9;
    // The +Inf bucket and the count print the same loaded value, so they agree within one scrape.
    std::snprintf(line, sizeof line,
                  "duel_http_request_duration_seconds_bucket{route=\"%s\",le=\"+Inf\"} %llu\n"
                  "duel_http_request_duration_seconds_sum{route=\"%s\"} %.6f\n"
                  "duel_http_request_duration_seconds_count{route=\"%s\"} %llu\n",
                  name.c_str(), static_cast<unsigned long long>(count), name.c_str(), sum, name.c_str(),
                  static_cast<unsigned long long>(count));
    out += line;
  }
  if (gauges) gauges(out);
  return out;
}

}  // namespace server
