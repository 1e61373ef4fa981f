/*
 * Drives closed-loop load from threads and turns the timings into figures. RunLoad prepares one
 * operation per worker, releases the threads together, and merges their private latency lists once
 * they are joined. CPU use comes from /proc, read before and after a run: RunLoad does this for
 * the bench process itself, WithServerCpu for the server around any run. FormatFigures prints the
 * result and leaves out what was not measured.
 */
#include "load_runner.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace bench {

LoadFigures RunLoad(const std::string& scenario, int concurrency, std::chrono::milliseconds duration,
                    std::uint64_t maxRequests, const std::function<std::function<bool()>(int worker)>& makeWorker) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::function<bool()>> operations;
  // Operations are made one after another on the calling thread, so connecting is not part of the
  // measured time.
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
      // Room for about a million samples up front, so that growing the list rarely disturbs the
      // timing.
      mine.reserve(1 << 20);
      const auto stopAt = deadline();
      // A request is claimed before it is sent, so the workers together never exceed
      // `maxRequests`.
      while (issued.fetch_add(1) < maxRequests) {
        auto before = Clock::now();
        // Checked only between requests: one already under way is finished and counted, so a run
        // can last a little longer than `duration`.
        if (before >= stopAt) break;
        bool ok = operations[static_cast<std::size_t>(i)]();
        auto after = Clock::now();
        if (!ok) ++failures;
        // Failed requests are timed too, so `requests` includes the failures.
        mine.push_back(std::chrono::duration<float, std::milli>(after - before).count());
      }
    });
  }
  // Only the workers run meanwhile, so the process's CPU is the client's.
  const double cpuBefore = ProcessCpuSeconds(getpid());
  start = Clock::now();
  go = true;
  for (auto& t : threads) t.join();
  end = Clock::now();
  const double clientCpu = ProcessCpuSeconds(getpid()) - cpuBefore;

  std::vector<float> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  LoadFigures f;
  f.scenario = scenario;
  f.concurrency = concurrency;
  f.requests = all.size();
  f.failures = failures;
  f.seconds = std::chrono::duration<double>(end - start).count();
  if (f.seconds > 0) f.clientCores = clientCpu / f.seconds;
  if (!all.empty()) {
    f.p50Ms = all[all.size() / 2];
    // With 1000 sorted samples this is index 990, and the median above is index 500.
    f.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    f.maxMs = all.back();
  }
  return f;
}

double ProcessCpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name, which ends at the last ')': state is the
  // third field, utime and stime the 14th and 15th.
  auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  // Skips the parenthesis and the space after it, so the first word read is field 3, where the
  // loop starts counting.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2.5 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

LoadFigures WithServerCpu(int pid, const std::function<LoadFigures()>& run) {
  const double before = ProcessCpuSeconds(pid);
  LoadFigures f = run();
  const double used = ProcessCpuSeconds(pid) - before;
  // 10 CPU seconds in a 5-second run are 2 cores. If the process has gone, the second reading is 0
  // and the field stays unset.
  if (f.seconds > 0 && used > 0) f.serverCores = used / f.seconds;
  return f;
}

std::string FormatFigures(const LoadFigures& f) {
  char line[320];
  std::snprintf(line, sizeof line,
                "%-28s c=%-3d %9llu req %6llu fail %10.0f req/s  p50 %7.3f ms  p99 %7.3f ms  max %8.3f ms",
                f.scenario.c_str(), f.concurrency, static_cast<unsigned long long>(f.requests),
                static_cast<unsigned long long>(f.failures), f.PerSecond(), f.p50Ms, f.p99Ms, f.maxMs);
  std::string out = line;
  if (f.serverCores > 0) {
    std::snprintf(line, sizeof line, "  server cpu %4.2f cores", f.serverCores);
    out += line;
  }
  if (f.clientCores > 0 && f.requests > 0) {
    // For example, 2 cores for 5 s over 100000 requests are 100 us each.
    std::snprintf(line, sizeof line, "  client cpu %4.2f cores (%.1f us/req)", f.clientCores,
                  f.clientCores * f.seconds * 1e6 / static_cast<double>(f.requests));
    out += line;
  }
  if (f.correctedP99Ms > 0) {
    std::snprintf(line, sizeof line, "  wrk's corrected p99 %.3f ms", f.correctedP99Ms);
    out += line;
  }
  if (!f.store.empty()) out += "  " + f.store;
  return out;
}

}  // namespace bench
