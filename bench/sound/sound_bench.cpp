// Start-up cost of the sound catalogue and the mixer's cost per buffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/sound/catalogue.h"
#include "client/sound/cue_table.h"
#include "client/sound/mixer.h"

namespace {

// Everything, on the calling thread.
void BM_SynthesiseAllOneThread(benchmark::State& state) {
  for (auto _ : state) {
    sound::Catalogue cat(sound::Catalogue::Options{48000, 0});
    cat.WaitUntilAllReady();
  }
}
BENCHMARK(BM_SynthesiseAllOneThread)->Unit(benchmark::kMillisecond);

// Everything, with N workers helping (the caller waits for all of it).
void BM_SynthesiseAllWorkers(benchmark::State& state) {
  for (auto _ : state) {
    sound::Catalogue cat(sound::Catalogue::Options{48000, static_cast<int>(state.range(0))});
    cat.WaitUntilAllReady();
  }
}
BENCHMARK(BM_SynthesiseAllWorkers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// What start-up itself pays: the catalogue returns at once, workers go on.
void BM_CatalogueConstruct(benchmark::State& state) {
  for (auto _ : state) {
    sound::Catalogue cat;
    state.PauseTiming();
    cat.WaitUntilAllReady();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CatalogueConstruct)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What the first frames need: the catalogue started with its default workers,
// then the splash's draw cues and the menu music asked for at once.
void BM_FirstFrameNeeds(benchmark::State& state) {
  for (auto _ : state) {
    sound::Catalogue cat;
    benchmark::DoNotOptimize(cat.Find("sfx27"));
    benchmark::DoNotOptimize(cat.Find("sfx28"));
    benchmark::DoNotOptimize(cat.Find("mainMenuMusic"));
    state.PauseTiming();
    cat.WaitUntilAllReady();  // not counted: the game goes on meanwhile
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrameNeeds)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every effect cue alone (what a worker makes first).
void BM_SynthesiseEffects(benchmark::State& state) {
  const auto table = sound::CueTable();
  for (auto _ : state) {
    for (const auto& r : table) {
      if (r.make != nullptr && r.kind == sound::ClipKind::kEffect) {
        benchmark::DoNotOptimize(r.make(48000, r.variant).Size());
      }
    }
  }
}
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);

// One 512-frame stereo buffer with N voices sounding (music, loops and cues).
void BM_MixerRender(benchmark::State& state) {
  static sound::Catalogue cat(sound::Catalogue::Options{48000, 4});
  cat.WaitUntilAllReady();
  sound::Mixer mixer(48000, 2, [](std::string_view id) { return cat.Find(id); });
  const auto ids = cat.Ids();
  for (int v = 0; v < state.range(0); ++v) {
    mixer.Sync(static_cast<std::uint64_t>(v), ids[static_cast<std::size_t>(v) % ids.size()], 1,
               sound::PlayState::kPlaying, true, 0.5f, 0.9f + 0.01f * static_cast<float>(v % 20));
  }
  std::vector<float> out(512 * 2);
  for (auto _ : state) {
    mixer.Render(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixerRender)->Arg(8)->Arg(32)->Arg(96);

}  // namespace
