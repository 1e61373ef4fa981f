// The client's CPU time per frame in the arena at 1280x720 on SDL's software
// renderer (goal: under 4 ms on one core), and the time from start to the
// first drawn frame (goal: under 300 ms). Run the Release build:
//   build/play/bench/client/client_bench
// With DISPLAY set, the real window's start-up is measured too.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "client/audio_sync.h"
#include "client/game_app.h"
#include "client/game_window.h"
#include "client/scene_renderer.h"
#include "client/sound/catalogue.h"
#include "client/sound/mixer.h"
#include "core/game_manager.h"
#include "driver/game_host.h"

namespace {

struct Surface {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~Surface() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// A running arena: the countdown on screen, both fighters in guard.
std::unique_ptr<driver::GameHost> Arena() {
  auto host = std::make_unique<driver::GameHost>(driver::GameHost::Options{});
  host->engine().LoadSceneNow("Arena");
  if (auto* gm = host->engine().FindFirst<core::GameManager>()) gm->selectedHitori = true;
  for (int i = 0; i < 60 * 4; ++i) host->engine().Frame(1.0f / 60);
  return host;
}

// What the window does each frame besides the game's own step: sync the
// sound and draw. The engine's frame runs too, but outside the timing.
void BM_ArenaClientFrame(benchmark::State& state) {
  Surface s;
  if (!s.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  auto host = Arena();
  client::SceneRenderer scene(s.renderer);
  sound::Catalogue catalogue(sound::Catalogue::Options{48000, 0});
  sound::Mixer mixer(48000, 2, [](std::string_view) { return nullptr; });
  client::AudioSync sync(mixer);
  scene.Draw(host->engine(), 1280, 720);  // caches filled
  for (auto _ : state) {
    state.PauseTiming();
    host->engine().Frame(1.0f / 60);
    state.ResumeTiming();
    sync.Sync(host->engine());
    scene.Draw(host->engine(), 1280, 720);
  }
  state.counters["items"] = scene.LastItemCount();
}
BENCHMARK(BM_ArenaClientFrame)->Unit(benchmark::kMillisecond);

// The same with the game's frame inside the timing: the whole frame's CPU.
void BM_ArenaWholeFrame(benchmark::State& state) {
  Surface s;
  if (!s.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  auto host = Arena();
  client::SceneRenderer scene(s.renderer);
  scene.Draw(host->engine(), 1280, 720);
  for (auto _ : state) {
    host->engine().Frame(1.0f / 60);
    scene.Draw(host->engine(), 1280, 720);
  }
}
BENCHMARK(BM_ArenaWholeFrame)->Unit(benchmark::kMillisecond);

// From nothing to the first frame drawn: the game host, the sound catalogue
// and mixer, the renderer with its fonts, the first scene, one frame, one draw.
void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Surface s;
    driver::GameHost host(driver::GameHost::Options{});
    sound::Catalogue catalogue;
    sound::Mixer mixer(catalogue.SampleRate(), 2, [&catalogue](std::string_view id) { return catalogue.Find(id); });
    client::SceneRenderer scene(s.renderer);
    host.engine().LoadSceneNow(client::FirstScene());
    host.engine().Frame(1.0f / 60);
    scene.Draw(host.engine(), 1280, 720);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The real window under a display: opening it is part of the start.
void BM_WindowStartToFirstFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("DISPLAY is not set");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    driver::GameHost host(driver::GameHost::Options{});
    sound::Catalogue catalogue;
    sound::Mixer mixer(catalogue.SampleRate(), 2, [&catalogue](std::string_view id) { return catalogue.Find(id); });
    std::string error;
    auto window = client::GameWindow::Open({}, &error);
    if (!window) {
      state.SkipWithError(error.c_str());
      return;
    }
    host.engine().LoadSceneNow(client::FirstScene());
    host.engine().Frame(1.0f / 60);
    window->DrawAndPresent(host.engine());
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}
BENCHMARK(BM_WindowStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
