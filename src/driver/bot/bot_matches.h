#pragma once

#include <vector>

namespace platform {
class Engine;
}

namespace driver::bot {

struct MatchTally {
  int matches = 0;
  int won = 0;
  int runsCompleted = 0;     // three-match runs won through (not "SHIKATSU")
  std::vector<int> streaks;  // "SHIKATSU": matches won before each loss (or the cap)
  long frames = 0;
  bool stuck = false;  // a match that never ended: a fault, not a result
};

// Plays local matches with the player bot at difficulty code 1-4, as Hitori,
// from fresh runs: each run goes arena, results, next (the bot's taps), and a
// new run starts after a loss or a completed run. A "SHIKATSU" streak that
// reaches `streakCap` is counted and a new one started. Stops after `matches`.
MatchTally PlayBotMatches(platform::Engine& engine, int difficulty, int matches, float dt = 1.0f / 60.0f,
                          int streakCap = 30);

}  // namespace driver::bot
