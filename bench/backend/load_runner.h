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
  // wrk's own p99, which counts a slow reply many times over (0: not wrk).
  double correctedP99Ms = 0;
  // CPU the serving process used during the run, in cores (0: not measured);
  // near the server's thread count, the server and not the client set the pace.
  double serverCores = 0;
  // CPU the load's client used, in cores: the bench's own threads or wrk.
  double clientCores = 0;
  // What the store did meanwhile (group commits, checkpoints), when known.
  std::string store;
  double PerSecond() const { return seconds > 0 ? static_cast<double>(requests) / seconds : 0; }
};

// Runs `concurrency` closed-loop workers for `duration` (or until
// `maxRequests` in all), each calling its own operation, made by `makeWorker`
// per worker, once per request; the operation returns false on a failure.
LoadFigures RunLoad(const std::string& scenario, int concurrency, std::chrono::milliseconds duration,
                    std::uint64_t maxRequests, const std::function<std::function<bool()>(int worker)>& makeWorker);

std::string FormatFigures(const LoadFigures& f);

// User and system CPU seconds `pid` has used so far (0 when unknown).
double ProcessCpuSeconds(int pid);
// Runs `run` and fills in the CPU `pid` used meanwhile.
LoadFigures WithServerCpu(int pid, const std::function<LoadFigures()>& run);

}  // namespace bench
