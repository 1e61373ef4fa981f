#pragma once

#include <string>
#include <vector>

#include "load_runner.h"

namespace bench {

// What each of wrk's requests is.
struct WrkRequest {
  std::string method = "GET";
  // Each request carries one of these in turn as its bearer token; none when empty.
  std::vector<std::string> tokens;
  // A Lua expression wrk evaluates per request for a JSON body (it may call
  // math.random, seeded per thread, and micros(), the monotonic clock in
  // microseconds, the clock of std::chrono::steady_clock); no body when empty.
  std::string bodyLua;
};

// Runs wrk (the HTTP load tool) with `connections` connections and as many
// threads against `url` for `seconds`; returns its figures (p50, p99 and max
// counted once per reply by the script, wrk's own p99 beside them; failures
// are non-2xx replies and socket errors) and the CPU wrk used, in cores.
// `scratch` is a folder for the request script.
LoadFigures RunWrk(const std::string& scenario, const std::string& url, const WrkRequest& request, int connections,
                   int seconds, const std::string& scratch);

}  // namespace bench
