#pragma once

// Scripts for the quest's end-to-end tests: a quest stored on a known map,
// a fight entered on it, and reading the driver's answers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/script_runner.h"

namespace quest_e2e {

// No backend listens here: the quest's reports fail at once and are only logged.
inline const char* kNoBackend = "http://127.0.0.1:9";

// Keys of a quest in progress standing on the first map's starting point
// (map id 0, at 400,380) with these statistics.
inline std::string StoredOnFirstMap(int health = 20, int power = 2, int level = 1, int exp = 0) {
  return "key QuestResume 1\nkey SavedCurrentMapID 0\nkey SavedCurrentMap 1\n"
         "key PlayerPositionX 400.0\nkey PlayerPositionY 380.0\nkey PlayerPositionZ 0.0\n"
         "key PlayerLevel " +
         std::to_string(level) + "\nkey PlayerMaxHealth 20\nkey PlayerCurrentHealth " + std::to_string(health) +
         "\nkey PlayerPow " + std::to_string(power) + "\nkey CurrentEXP " + std::to_string(exp) + "\nkey EXPNeeded " +
         std::to_string(2 * level + 2) + "\n";
}

// Opens the quest on the first map and makes `node` a fight of `type` with
// `style`, then walks into it and waits for its battle, with the clock held
// (no round resolves unless the script lets it).
inline std::string IntoFight(const std::string& node, int type = 0, int style = 0, bool holdClock = true) {
  std::string s = "scene Quest\nframes 20\nset Node@" + node + " customNode true\nset Node@" + node + " nodeType " +
                  std::to_string(type) + "\ncall Node@" + node + " ResetNode\nset Node@" + node +
                  " opponentDifficulty " + std::to_string(style) + "\ntap " + node + "\nuntil active battle 5\n";
  if (holdClock)
    s += "frames 8\nset QuestBattleTimer countdownToCountdown 100000\nset QuestBattleTimer opponentAttackSelected "
         "true\n";
  return s;
}

inline std::vector<std::string> Answers(const testing_support::ScriptResult& r) {
  std::vector<std::string> out;
  for (const auto& l : r.lines) {
    if (l.rfind("error: ", 0) == 0) ADD_FAILURE() << l;
    out.push_back(l);
  }
  return out;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += "\n  " + l;
  return all;
}

inline bool Has(const testing_support::ScriptResult& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

}  // namespace quest_e2e
