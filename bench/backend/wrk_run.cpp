#include "wrk_run.h"

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace bench {
namespace {

// The number and unit that follow `label` in wrk's report, in milliseconds.
bool FindMs(const std::string& output, const std::string& label, double& ms);

double ToMs(double value, const std::string& unit) {
  if (unit == "us") return value / 1000.0;
  if (unit == "s") return value * 1000.0;
  return value;  // ms
}

bool FindMs(const std::string& output, const std::string& label, double& ms) {
  auto at = output.find(label);
  if (at == std::string::npos) return false;
  std::istringstream in(output.substr(at + label.size()));
  double value = 0;
  std::string unit;
  if (!(in >> value)) return false;
  in >> unit;
  auto digits = unit.find_first_not_of("usm");
  ms = ToMs(value, unit.substr(0, digits));
  return true;
}

// CPU seconds the waited-for children of this process have used.
double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

LoadFigures RunWrk(const std::string& scenario, const std::string& url, const WrkRequest& request, int connections,
                   int seconds, const std::string& scratch) {
  const std::string script = scratch + "/request.lua";
  {
    std::ofstream out(script);
    // Each wrk thread has a Lua state of its own: number them so that their
    // random bodies differ.
    // Each wrk thread has a Lua state of its own: number them so that their
    // random bodies differ.
    out << "local threads = {}\n"
           "function setup(thread) table.insert(threads, thread); thread:set(\"number\", #threads) end\n"
           "function init(args) math.randomseed(number * 7919) end\n";
    // wrk's own percentiles add made-up samples for every slow reply (as if
    // requests had kept coming at the mean rate meanwhile), so one 100 ms
    // stall weighs as a hundred slow requests; the bench's threads and the
    // Redis client count each request once. With one connection per thread
    // the time between two calls of request() is one reply's latency: those
    // are counted here, in 10 us steps, the same way.
    out << "local ffi = require(\"ffi\")\n"
           "ffi.cdef[[\n"
           "typedef struct { long tv_sec; long tv_nsec; } bench_timespec;\n"
           "int clock_gettime(int clock, bench_timespec* now);\n"
           "]]\n"
           "local clock = ffi.new(\"bench_timespec\")\n"
           "local function micros() ffi.C.clock_gettime(1, clock); return tonumber(clock.tv_sec) * 1e6 + "
           "tonumber(clock.tv_nsec) / 1e3 end\n"
           "local last = nil\n"
           "steps = {}\n"
           "local function count()\n"
           "  local now = micros()\n"
           "  if last then local step = math.floor((now - last) / 10); steps[step] = (steps[step] or 0) + 1 end\n"
           "  last = now\n"
           "end\n"
           "function done(summary, latency, requests)\n"
           "  local merged, total, keys = {}, 0, {}\n"
           "  for _, thread in ipairs(threads) do\n"
           "    for step, n in pairs(thread:get(\"steps\")) do\n"
           "      if not merged[step] then table.insert(keys, step) end\n"
           "      merged[step] = (merged[step] or 0) + n; total = total + n\n"
           "    end\n"
           "  end\n"
           "  table.sort(keys)\n"
           "  local seen, p50, p99, max = 0, 0, 0, 0\n"
           "  for _, step in ipairs(keys) do\n"
           "    seen = seen + merged[step]\n"
           "    if p50 == 0 and seen >= total * 0.5 then p50 = step end\n"
           "    if p99 == 0 and seen >= total * 0.99 then p99 = step end\n"
           "    max = step\n"
           "  end\n"
           "  io.write(string.format(\"counted latency: %d %.2f %.2f %.2f\\n\", total, (p50 + 1) / 100, (p99 + 1) / "
           "100, (max + 1) / 100))\n"
           "end\n";
    out << "local tokens = {\n";
    for (std::size_t i = 0; i < request.tokens.size() && i < 5000; ++i) out << "  \"" << request.tokens[i] << "\",\n";
    // Each thread starts at a token of its own: in step, the threads would
    // all send the same player's request at the same moment.
    out << "}\nlocal n = nil\nrequest = function()\n  count()\n"
           "  if not n then n = (number - 1) * 1009 end\n  n = n + 1\n"
           "  local headers = {}\n"
           "  if #tokens > 0 then headers[\"Authorization\"] = \"Bearer \" .. tokens[(n % #tokens) + 1] end\n";
    if (request.bodyLua.empty()) {
      out << "  return wrk.format(\"" << request.method << "\", nil, headers)\n";
    } else {
      out << "  headers[\"Content-Type\"] = \"application/json\"\n"
          << "  return wrk.format(\"" << request.method << "\", nil, headers, " << request.bodyLua << ")\n";
    }
    out << "end\n";
  }
  // Only our own values reach the command line: numbers, a loopback URL and a path we made.
  std::ostringstream command;
  command << "wrk -t" << connections << " -c" << connections << " -d" << seconds << "s --latency -s '" << script
          << "' '" << url << "' 2>&1";
  LoadFigures f;
  f.scenario = scenario;
  f.concurrency = connections;
  const double childCpuBefore = ChildrenCpuSeconds();
  FILE* pipe = popen(command.str().c_str(), "r");
  if (!pipe) return f;
  std::string output;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  const double childCpu = ChildrenCpuSeconds() - childCpuBefore;
  // "N requests in 5.00s, ..."
  auto in = output.find(" requests in ");
  if (in != std::string::npos) {
    auto lineStart = output.rfind('\n', in);
    f.requests = std::stoull(output.substr(lineStart == std::string::npos ? 0 : lineStart + 1));
    std::istringstream rest(output.substr(in + 13));
    double value = 0;
    std::string unit;
    rest >> value >> unit;
    f.seconds = unit.rfind("ms", 0) == 0 ? value / 1000 : unit.rfind("m", 0) == 0 ? value * 60 : value;
  }
  auto non2xx = output.find("Non-2xx or 3xx responses:");
  if (non2xx != std::string::npos) f.failures = std::stoull(output.substr(non2xx + 25));
  // "Socket errors: connect 0, read 0, write 0, timeout 0"
  auto socketErrors = output.find("Socket errors:");
  if (socketErrors != std::string::npos) {
    std::istringstream line(output.substr(socketErrors + 14));
    std::string label;
    std::uint64_t count = 0;
    for (int i = 0; i < 4 && line >> label >> count; ++i) {
      f.failures += count;
      line.ignore(1);  // the comma
    }
  }
  FindMs(output, " 99%", f.correctedP99Ms);
  // "counted latency: SAMPLES P50 P99 MAX", in milliseconds.
  auto counted = output.find("counted latency:");
  if (counted != std::string::npos) {
    std::istringstream line(output.substr(counted + 16));
    std::uint64_t samples = 0;
    line >> samples >> f.p50Ms >> f.p99Ms >> f.maxMs;
  }
  // "Latency  avg  stdev  max  +/- stdev": the third figure is the maximum.
  auto latency = output.find("Latency");
  if (latency != std::string::npos && counted == std::string::npos) {
    std::istringstream line(output.substr(latency + 7));
    std::string avg, stdev, max;
    line >> avg >> stdev >> max;
    std::istringstream maxIn(max);
    double value = 0;
    maxIn >> value;
    std::string unit;
    maxIn >> unit;
    f.maxMs = ToMs(value, unit);
  }
  if (f.seconds > 0) f.clientCores = childCpu / f.seconds;
  if (f.requests == 0) std::fprintf(stderr, "wrk gave no figures:\n%s\n", output.c_str());
  return f;
}

}  // namespace bench
