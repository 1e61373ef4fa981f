#include "wrk_run.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

namespace bench {
namespace {

double ToMs(double value, const std::string& unit) {
  if (unit == "us") return value / 1000.0;
  if (unit == "s") return value * 1000.0;
  return value;  // ms
}

}  // namespace

LoadFigures RunWrk(const std::string& scenario, const std::string& url, const std::vector<std::string>& tokens,
                   int connections, int seconds, const std::string& scratch) {
  const std::string script = scratch + "/tokens.lua";
  {
    std::ofstream out(script);
    out << "local tokens = {\n";
    for (std::size_t i = 0; i < tokens.size() && i < 5000; ++i) out << "  \"" << tokens[i] << "\",\n";
    out << "}\nlocal n = 0\nrequest = function()\n  n = n + 1\n"
           "  return wrk.format(\"GET\", nil, {[\"Authorization\"] = \"Bearer \" .. tokens[(n % #tokens) + 1]})\n"
           "end\n";
  }
  // Only our own values reach the command line: numbers, a loopback URL and a path we made.
  std::ostringstream command;
  command << "wrk -t" << connections << " -c" << connections << " -d" << seconds << "s --latency -s '" << script
          << "' '" << url << "' 2>&1";
  LoadFigures f;
  f.scenario = scenario;
  f.concurrency = connections;
  FILE* pipe = popen(command.str().c_str(), "r");
  if (!pipe) return f;
  std::string output;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  std::smatch m;
  if (std::regex_search(output, m, std::regex(R"((\d+) requests in ([\d.]+)(m?s))"))) {
    f.requests = std::stoull(m[1]);
    f.seconds = std::stod(m[2]) * (m[3] == "ms" ? 0.001 : 1.0);
  }
  if (std::regex_search(output, m, std::regex(R"(Non-2xx or 3xx responses: (\d+))"))) f.failures = std::stoull(m[1]);
  if (std::regex_search(output, m, std::regex(R"(50%\s+([\d.]+)(us|ms|s))"))) f.p50Ms = ToMs(std::stod(m[1]), m[2]);
  if (std::regex_search(output, m, std::regex(R"(99%\s+([\d.]+)(us|ms|s))"))) f.p99Ms = ToMs(std::stod(m[1]), m[2]);
  if (std::regex_search(output, m, std::regex(R"(Latency\s+[\d.]+\w+\s+[\d.]+\w+\s+([\d.]+)(us|ms|s))"))) {
    f.maxMs = ToMs(std::stod(m[1]), m[2]);
  }
  if (f.requests == 0) std::fprintf(stderr, "wrk gave no figures:\n%s\n", output.c_str());
  return f;
}

}  // namespace bench
