#pragma once

// Reading the driver's output in the menus' end-to-end tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/script_runner.h"

namespace menus_e2e {

// No backend listens here: the menus' logins fail at once.
inline const char* kNoBackend = "http://127.0.0.1:9";

inline bool HasLine(const testing_support::ScriptResult& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

inline bool HasLineContaining(const testing_support::ScriptResult& r, const std::string& part) {
  return std::any_of(r.lines.begin(), r.lines.end(),
                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// The output without its error lines.
inline std::vector<std::string> WithoutErrors(const testing_support::ScriptResult& r) {
  std::vector<std::string> out;
  for (const auto& l : r.lines) {
    if (l.rfind("error: ", 0) != 0) out.push_back(l);
  }
  return out;
}

// The lines after the first `marker` line and before the next ".", the end of a `print log`.
inline std::vector<std::string> LogAfter(const testing_support::ScriptResult& r, const std::string& marker) {
  auto it = std::find(r.lines.begin(), r.lines.end(), marker);
  std::vector<std::string> out;
  if (it == r.lines.end()) return out;
  for (++it; it != r.lines.end() && *it != "."; ++it) out.push_back(*it);
  return out;
}

// Scenes other parts of the game build may not exist yet in every build; the
// menus' part is to ask for them. A scene counts as reached when `print scene`
// showed it, or as asked for when the engine reported it missing.
inline bool ReachedOrAskedFor(const testing_support::ScriptResult& r, const std::string& scene) {
  const bool reached =
      std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& l) { return l.rfind(scene + " ", 0) == 0; });
  return reached || HasLine(r, "error: no scene named " + scene);
}

// Every error line of the run is about one of `missing` not existing yet.
inline void ExpectOnlyMissingSceneErrors(const testing_support::ScriptResult& r, const std::set<std::string>& missing) {
  for (const auto& l : r.lines) {
    if (l.rfind("error: ", 0) != 0) continue;
    bool allowed = false;
    for (const auto& scene : missing) {
      allowed |= l == "error: no scene named " + scene;
      allowed |= l.find("waiting for scene " + scene) != std::string::npos && l.rfind("error: timeout", 0) == 0;
    }
    EXPECT_TRUE(allowed) << l << "\n--- output ---\n" << r.out;
  }
}

}  // namespace menus_e2e
