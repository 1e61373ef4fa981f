#pragma once

#include <string>
#include <vector>

#include "load_runner.h"

namespace bench {

// Runs wrk (the HTTP load tool) with `connections` connections and as many
// threads against `url` for `seconds`, each request carrying one of `tokens`
// in turn; returns its figures (p50 and p99 from --latency). `scratch` is a
// folder for the request script.
LoadFigures RunWrk(const std::string& scenario, const std::string& url, const std::vector<std::string>& tokens,
                   int connections, int seconds, const std::string& scratch);

}  // namespace bench
