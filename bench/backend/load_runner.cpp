#include "load_runner.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace bench {

LoadFigures RunLoad(const std::string& scenario, int concurrency, std::chrono::milliseconds duration,
                    std::uint64_t maxRequests, const std::function<std::function<bool()>(int worker)>& makeWorker) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::function<bool()>> operations;
  for (int i = 0; i < concurrency; ++i) operations.push_back(makeWorker(i));
  std::vector<std::vector<float>> latencies(static_cast<std::size_t>(concurrency));
  std::atomic<std::uint64_t> issued{0};
  std::atomic<std::uint64_t> failures{0};
  std::atomic<bool> go{false};
  const auto deadline = [&] { return Clock::now() + duration; };
  Clock::time_point start, end;
  std::vector<std::thread> threads;
  for (int i = 0; i < concurrency; ++i) {
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      auto& mine = latencies[static_cast<std::size_t>(i)];
      mine.reserve(1 << 20);
      const auto stopAt = deadline();
      while (issued.fetch_add(1) < maxRequests) {
        auto before = Clock::now();
        if (before >= stopAt) break;
        bool ok = operations[static_cast<std::size_t>(i)]();
        auto after = Clock::now();
        if (!ok) ++failures;
        mine.push_back(std::chrono::duration<float, std::milli>(after - before).count());
      }
    });
  }
  start = Clock::now();
  go = true;
  for (auto& t : threads) t.join();
  end = Clock::now();

  std::vector<float> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  LoadFigures f;
  f.scenario = scenario;
  f.concurrency = concurrency;
  f.requests = all.size();
  f.failures = failures;
  f.seconds = std::chrono::duration<double>(end - start).count();
  if (!all.empty()) {
    f.p50Ms = all[all.size() / 2];
    f.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    f.maxMs = all.back();
  }
  return f;
}

std::string FormatFigures(const LoadFigures& f) {
  char line[256];
  std::snprintf(line, sizeof line, "%-28s c=%-3d %9llu req %6llu fail %10.0f req/s  p50 %7.3f ms  p99 %7.3f ms  max %8.3f ms",
                f.scenario.c_str(), f.concurrency, static_cast<unsigned long long>(f.requests),
                static_cast<unsigned long long>(f.failures), f.PerSecond(), f.p50Ms, f.p99Ms, f.maxMs);
  return line;
}

}  // namespace bench
