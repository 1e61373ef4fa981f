// Run: quest_bench (Release: -DCMAKE_BUILD_TYPE=Release -DDUEL_SANITIZE=OFF).
// Whole bot quests from a fresh start until defeat or the fourth map, one
// per seed: how many battles a run wins, how far runs get, and the wall time
// per completed node (goal: under 5 ms).
#include <benchmark/benchmark.h>

#include <chrono>

#include "driver/bot/bot_quests.h"
#include "support/headless_game.h"

namespace {

using Game = bench_support::HeadlessGame;

void BM_BotQuests(benchmark::State& state) {
  const int seeds = static_cast<int>(state.range(0));
  double won = 0, nodes = 0, defeats = 0, reached[5] = {0, 0, 0, 0, 0}, wall = 0, frames = 0;
  for (auto _ : state) {
    for (int seed = 1; seed <= seeds; ++seed) {
      Game game(static_cast<std::uint64_t>(seed));
      const auto start = std::chrono::steady_clock::now();
      const auto t = driver::bot::PlayBotQuest(*game.engine);
      wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (t.stuck) state.SkipWithError("a quest neither ended nor reached the fourth map");
      won += t.battlesWon;
      nodes += t.nodesDone;
      defeats += t.defeated;
      frames += static_cast<double>(t.frames);
      for (int m = 1; m <= 4; ++m) reached[m] += t.mapReached >= m;
    }
  }
  const double runs = static_cast<double>(state.iterations()) * seeds;
  state.counters["won/run"] = won / runs;
  state.counters["nodes/run"] = nodes / runs;
  state.counters["defeated"] = defeats / runs;
  state.counters["reach2"] = reached[2] / runs;
  state.counters["reach3"] = reached[3] / runs;
  state.counters["reach4"] = reached[4] / runs;
  state.counters["ms/node"] = wall / nodes;
  state.counters["frames/run"] = frames / runs;
}
BENCHMARK(BM_BotQuests)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
