// Frames per second of the headless engine on the "DuelCore" arena: the
// round clock, two fighters with their clips and the audio manager, with the
// player choosing an attack every round as a script would; and the heap
// allocations of a steady frame of every scene that should make none
// (DUEL_ALLOC_TRACE=1 prints the call stacks of the first ones).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>

#include "core/game_manager.h"
#include "duel/player_one_controller.h"
#include "duel/timer.h"
#include "platform/device/local_device.h"
#include "platform/engine/engine.h"
#include "platform/storage/memory_settings.h"
#include "support/counting_allocator.h"
#include "support/steady_scenes.h"
#ifdef DUEL_STEADY_ONLINE
#include <chrono>
#include <filesystem>

#include "support/online_steady.h"
#endif

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Game {
  platform::MemorySettings settings;
  platform::LocalDevice device;
  platform::Engine engine{{&settings, &device, 1, true}};
  duel::Timer* timer = nullptr;
  duel::PlayerOneController* player = nullptr;
  int round = 0;
  bool chose = false;

  // A new match: full health, as after the results screen.
  void NewMatch() {
    settings.SetInt("resumeP1Health", 0);
    settings.SetInt("resumeP2Health", 0);
    engine.LoadSceneNow("DuelCore");
    timer = engine.FindFirst<duel::Timer>();
    player = engine.FindFirst<duel::PlayerOneController>();
  }

  bool MatchOver() const { return timer->PlayerOneCurrentHealth <= 0 || timer->PlayerTwoCurrentHealth <= 0; }

  void Frame() {
    if (timer->timer04 && !chose) {
      static constexpr duel::Height kAttacks[] = {duel::Height::kHigh, duel::Height::kLow, duel::Height::kMid};
      player->SelectAttack(kAttacks[round++ % 3]);
      chose = true;
    }
    if (timer->timer00) chose = false;
    engine.Frame(kDt);
  }
};

void BM_DuelCoreFrames(benchmark::State& state) {
  Game game;
  game.NewMatch();
  std::int64_t matches = 0;
  for (auto _ : state) {
    game.Frame();
    if (game.MatchOver() && game.timer->countdown < -2.0f) {
      // A few seconds of the ended match (the death and victory clips), then a new one.
      state.PauseTiming();
      game.NewMatch();
      ++matches;
      state.ResumeTiming();
    }
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["matches"] = static_cast<double>(matches);
  if (!game.engine.Errors().empty()) state.SkipWithError(game.engine.Errors().front().c_str());
}
BENCHMARK(BM_DuelCoreFrames)->MinTime(2.0);

// Loading the arena (objects, components, clips, audio sources) as a scene change does.
void BM_DuelCoreSceneLoad(benchmark::State& state) {
  Game game;
  for (auto _ : state) game.NewMatch();
  state.counters["loads_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DuelCoreSceneLoad);

// One steady frame of each scene, with the allocations it makes: the frames
// that load a scene or follow one too closely are played untimed and uncounted.
void BM_SteadyFrame(benchmark::State& state) {
  const auto& name = bench_support::SteadySceneNames()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(name);
  bench_support::SteadyScene scene(name, 7);
  const bool trace = std::getenv("DUEL_ALLOC_TRACE") != nullptr;
  std::uint64_t allocations = 0, bytes = 0, steady = 0;
  int traced = 0;
  for (auto _ : state) {
    const bool mayCount = scene.Prepare();
    alloc_count::TraceStacks(trace && mayCount && traced < 40, 40 - traced);
    alloc_count::Start();
    const bool counted = scene.Step();
    alloc_count::Stop();
    traced += alloc_count::FlushStacks(trace && counted);
    if (!counted) {
      state.PauseTiming();
      while (!scene.Frame()) {
      }
      state.ResumeTiming();
      continue;
    }
    ++steady;
    allocations += alloc_count::Current().allocations;
    bytes += alloc_count::Current().bytes;
  }
  alloc_count::TraceStacks(false);
  const double frames = steady ? static_cast<double>(steady) : 1;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
  state.counters["bytes/frame"] = static_cast<double>(bytes) / frames;
  if (!scene.engine().Errors().empty()) state.SkipWithError(scene.engine().Errors().front().c_str());
}
BENCHMARK(BM_SteadyFrame)->DenseRange(0, static_cast<int>(bench_support::SteadySceneNames().size()) - 1)->MinTime(1.0);

#ifdef DUEL_STEADY_ONLINE
// Both devices of an online match through a real relay and backend, paced as
// the online tests are: the engine's frame time and the allocations of the
// frames that met no network (see online_steady.h). One run of a minute of
// game time, two devices' frames each.
void BM_OnlineSteadyFrame(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / ("engine_bench_online." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::uint64_t allocations = 0, bytes = 0, steady = 0, frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    bench_support::OnlineSteadyPair pair(folder);
    seconds = 0;
    for (int i = 0; i < 60 * 60; ++i) {
      pair.Frame(
          [&](int, bool, auto&& frame) {
            const auto start = std::chrono::steady_clock::now();
            alloc_count::Start();
            frame();
            alloc_count::Stop();
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            ++frames;
          },
          [&](int, bool counted) {
            if (!counted) return;
            ++steady;
            allocations += alloc_count::Current().allocations;
            bytes += alloc_count::Current().bytes;
          });
    }
    state.SetIterationTime(seconds);
  }
  std::filesystem::remove_all(folder);
  const double n = steady ? static_cast<double>(steady) : 1;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
  state.counters["bytes/frame"] = static_cast<double>(bytes) / n;
  state.counters["steady"] = static_cast<double>(steady);
  state.counters["us/frame"] = seconds * 1e6 / static_cast<double>(frames ? frames : 1);
  state.SetLabel("OnlineArena");
}
BENCHMARK(BM_OnlineSteadyFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
