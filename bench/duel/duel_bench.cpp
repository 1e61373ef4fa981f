// Run: duel_bench (Release: -DCMAKE_BUILD_TYPE=Release -DDUEL_SANITIZE=OFF).
#include <benchmark/benchmark.h>

#include <numeric>

#include "core/game_manager.h"
#include "driver/bot/bot_matches.h"
#include "driver/bot/player_bot.h"
#include "support/headless_game.h"

namespace {

using Game = bench_support::HeadlessGame;

// A whole bot-played "10TH DAN" run: three matches, the boss last, every
// screen and transition between them, at 60 frames a second of game time.
void BM_TenthDanRun(benchmark::State& state) {
  std::uint64_t seed = 1;
  long frames = 0, won = 0, matches = 0;
  for (auto _ : state) {
    Game game(seed++);
    const auto tally = driver::bot::PlayBotMatches(*game.engine, 3, 3);
    if (tally.stuck) state.SkipWithError("a match never ended");
    frames += tally.frames;
    won += tally.won;
    matches += tally.matches;
  }
  state.counters["frames/run"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["won"] = static_cast<double>(won) / static_cast<double>(matches);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenthDanRun)->Unit(benchmark::kMillisecond);

// One frame of a match in progress.
void BM_ArenaFrame(benchmark::State& state) {
  Game game(7);
  auto& e = *game.engine;
  e.LoadSceneNow("DifficultySelect");
  core::SetDifficultyFromCode(*core::GameManager::_instance.get(e), 3);
  core::SetCharacterFromCode(*core::GameManager::_instance.get(e), 1);
  e.LoadSceneNow("Arena");
  driver::bot::PlayerBot bot;
  for (auto _ : state) {
    bot.BeforeFrame(e);
    e.Frame(1.0f / 60);
    // A finished match starts over, so every frame measured is a duel's.
    if (e.CurrentSceneName() != "Arena") {
      state.PauseTiming();
      core::GameManager::_instance.get(e)->wins = 0;
      e.LoadSceneNow("Arena");
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_ArenaFrame)->Unit(benchmark::kMicrosecond);

// The bot's record over many seeded matches (arg: difficulty code; at
// "SHIKATSU" a streak is capped at 50).
void BM_BotWinRate(benchmark::State& state) {
  const int difficulty = static_cast<int>(state.range(0));
  driver::bot::MatchTally tally;
  for (auto _ : state) {
    Game game(2024);
    tally = driver::bot::PlayBotMatches(*game.engine, difficulty, 200, 1.0f / 60, 50);
    if (tally.stuck) state.SkipWithError("a match never ended");
  }
  state.counters["matches"] = tally.matches;
  state.counters["won"] = tally.won;
  state.counters["winRate"] = static_cast<double>(tally.won) / tally.matches;
  if (!tally.streaks.empty()) {
    state.counters["streaks"] = static_cast<double>(tally.streaks.size());
    state.counters["meanStreak"] =
        std::accumulate(tally.streaks.begin(), tally.streaks.end(), 0.0) / static_cast<double>(tally.streaks.size());
  }
}
BENCHMARK(BM_BotWinRate)->DenseRange(1, 4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
