#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct LoadFigures {
  std::string scenario;
  int concurrency = 0;
  std::uint64_t requests = 0;
  std::uint64_t failures = 0;
  double seconds = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
  double PerSecond() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
};

// Runs `concurrency` closed-loop workers for `duration` (or until
// `maxRequests` in all), each calling its own operation, made by `makeWorker`
// per worker, once per request; the operation returns false on a failure.
LoadFigures RunLoad(const std::string& scenario, int concurrency, std::chrono::milliseconds duration,
                    std::uint64_t maxRequests, const std::function<std::function<bool()>(int worker)>& makeWorker);

std::string FormatFigures(const LoadFigures& f);

}  // namespace bench
