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
    out << "local threads = 0\n"
           "function setup(thread) threads = threads + 1; thread:set(\"number\", threads) end\n"
           "function init(args) math.randomseed(number * 7919) end\n";
    out << "local tokens = {\n";
    for (std::size_t i = 0; i < request.tokens.size() && i < 5000; ++i) out << "  \"" << request.tokens[i] << "\",\n";
    out << "}\nlocal n = 0\nrequest = function()\n  n = n + 1\n"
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
  FindMs(output, " 50%", f.p50Ms);
  FindMs(output, " 99%", f.p99Ms);
  // "Latency  avg  stdev  max  +/- stdev": the third figure is the maximum.
  auto latency = output.find("Latency");
  if (latency != std::string::npos) {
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
