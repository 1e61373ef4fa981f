// What the window client costs. Beside the offscreen renderer (SDL's software
// renderer on a surface), the path players get: the real window with its
// default settings, as the game's loop drives it (frame, sound sync, draw,
// present). Goals on a machine with no GPU: under 4 ms of CPU per arena frame
// at 1280x720 and under 6 ms at 2560x1440; under 4 ms per quest map or quest
// battle frame at 1280x720 and under 6 ms at 1920x1080; no frame of a
// bot-played match over 16.7 ms, and under 300 ms from exec to the first
// frame on one core.
//
// Run the Release build under a display at least 2560x1440 (Xvfb
// -screen 0 2560x1440x24), pinned to one core:
//   SDL_AUDIODRIVER=dummy taskset -c 3 build/play/bench/client/client_bench
// The window's figures are CPU time of the whole process (a GL driver draws
// on threads of its own) per frame; without DISPLAY they are skipped.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/audio_sync.h"
#include "client/game_app.h"
#include "client/game_audio.h"
#include "client/game_window.h"
#include "client/scene_renderer.h"
#include "client/sound/mixer.h"
#include "core/game_manager.h"
#include "driver/game_host.h"
#include "driver/script_driver.h"
#ifdef DUEL_ONLINE_ARENA_BENCH
#include "support/online_steady.h"
#endif

#ifndef DUEL_CLIENT_PROGRAM
#define DUEL_CLIENT_PROGRAM ""
#endif

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

bool HaveDisplay(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (display && *display) return true;
  state.SkipWithError("DISPLAY is not set");
  return false;
}

struct Surface {
  explicit Surface(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
  ~Surface() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// A running arena: the countdown on screen, both fighters in guard.
std::unique_ptr<driver::GameHost> Arena() {
  auto host = std::make_unique<driver::GameHost>(driver::GameHost::Options{});
  host->engine().LoadSceneNow("Arena");
  if (auto* gm = host->engine().FindFirst<core::GameManager>()) gm->selectedHitori = true;
  for (int i = 0; i < 60 * 4; ++i) host->engine().Frame(1.0f / 60);
  return host;
}

// The offscreen renderer at the benchmark's size (arg: output height), the
// game's frame and the sound sync included.
void BM_OffscreenArenaFrame(benchmark::State& state) {
  const int h = static_cast<int>(state.range(0)), w = h * 16 / 9;
  Surface s(w, h);
  if (!s.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  auto host = Arena();
  client::SceneRenderer scene(s.renderer);
  sound::Mixer mixer(48000, 2, [](std::string_view) { return nullptr; });
  client::AudioSync sync(mixer);
  scene.Draw(host->engine(), w, h);  // caches filled
  for (auto _ : state) {
    host->engine().Frame(1.0f / 60);
    sync.Sync(host->engine());
    scene.Draw(host->engine(), w, h);
  }
  state.counters["items"] = scene.LastItemCount();
}
BENCHMARK(BM_OffscreenArenaFrame)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond);

std::unique_ptr<client::GameWindow> OpenWindow(benchmark::State& state, int w, int h) {
  std::string error;
  auto window = client::GameWindow::Open({}, &error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  SDL_SetWindowSize(window->window(), w, h);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {}
  window->renderer().DropCaches();
  return window;
}

// The quest at a moment reached by the headless driver's script: a quest
// stored on the first map's start, then `lines`.
std::unique_ptr<driver::GameHost> QuestAt(std::initializer_list<const char*> lines) {
  auto host = std::make_unique<driver::GameHost>(driver::GameHost::Options{});
  std::ostringstream out;
  driver::ScriptDriver script(*host, out);
  for (const char* line : {"key QuestResume 1", "key SavedCurrentMapID 0", "key SavedCurrentMap 1",
                           "key PlayerPositionX 400.0", "key PlayerPositionY 380.0", "key PlayerPositionZ 0.0",
                           "key PlayerLevel 1", "key PlayerMaxHealth 20", "key PlayerCurrentHealth 20",
                           "key PlayerPow 2", "key CurrentEXP 0", "key EXPNeeded 4", "scene Quest", "frames 30"})
    script.RunLine(line);
  for (const char* line : lines) script.RunLine(line);
  if (script.AnyError()) return nullptr;
  return host;
}

// The quest map as a new player first sees it: the entry nodes glowing, the
// guide shown, the token bobbing.
std::unique_ptr<driver::GameHost> QuestMap() { return QuestAt({}); }

// A quest battle that never ends: both fighters with health to spare, the
// clock counting and the exchanges playing round after round.
std::unique_ptr<driver::GameHost> QuestBattle() {
  auto host = QuestAt({"set Node@map1Node01 customNode true", "set Node@map1Node01 nodeType 0",
                       "call Node@map1Node01 ResetNode", "tap map1Node01", "until active battle 5", "frames 10",
                       "set QuestModeManager playerCurrentHealth 1000000",
                       "set QuestBattleController opponentHealth 1000000", "wait 3.5"});
  const platform::GameObject* battle = host ? host->engine().Find("battle", true) : nullptr;
  if (!battle || !battle->activeInHierarchy()) return nullptr;
  return host;
}

// One scene's frame in the real window (arg: window height), as the game's
// loop runs it: what it costs the whole process, counted once the sounds that
// the game makes in the background at start-up are all made.
void WindowFrames(benchmark::State& state, std::unique_ptr<driver::GameHost> host) {
  if (!HaveDisplay(state)) return;
  if (!host) {
    state.SkipWithError("the scene could not be set up");
    return;
  }
  const int h = static_cast<int>(state.range(0)), w = h * 16 / 9;
  auto window = OpenWindow(state, w, h);
  if (!window) return;
  client::GameAudio audio;
  std::string error;
  audio.Start(&error);
  audio.WaitUntilAllMade();
  platform::Engine& engine = host->engine();
  for (int i = 0; i < 10; ++i) {
    window->PumpEvents(engine);
    window->DrawAndPresent(engine);
  }
  const double cpu0 = ProcessCpuSeconds();
  long frames = 0;
  for (auto _ : state) {
    window->PumpEvents(engine);
    engine.Frame(1.0f / 60);
    audio.Sync(engine);
    window->DrawAndPresent(engine);
    ++frames;
  }
  state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpu0) * 1000 / static_cast<double>(std::max(1L, frames));
  state.counters["items"] = window->renderer().LastItemCount();
  state.counters["fills"] = window->renderer().pieces().TakeFillCount() / static_cast<double>(std::max(1L, frames));
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(window->renderer().painter().renderer(), &info);
  state.SetLabel(std::string(info.name) + " " + std::to_string(w) + "x" + std::to_string(h));
}

// The real window with default settings (arg: window height): what one arena
// frame of the game's loop costs the whole process.
void BM_WindowArenaFrame(benchmark::State& state) { WindowFrames(state, Arena()); }
BENCHMARK(BM_WindowArenaFrame)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_WindowQuestMapFrame(benchmark::State& state) { WindowFrames(state, QuestMap()); }
BENCHMARK(BM_WindowQuestMapFrame)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_WindowQuestBattleFrame(benchmark::State& state) { WindowFrames(state, QuestBattle()); }
BENCHMARK(BM_WindowQuestBattleFrame)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond)->MinTime(2);

#ifdef DUEL_ONLINE_ARENA_BENCH
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The online arena in the real window (arg: window height): a bot-played
// match between two devices of this process through a real relay and backend
// (see bench/support/online_steady.h) until device one is in its arena; then
// its frames in the window while device two goes on headless. cpu_ms is this
// thread's time for device one's frame, sound sync and drawing only.
void BM_WindowOnlineArenaFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  const auto folder = std::filesystem::temp_directory_path() / ("client_bench_online." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  {
    bench_support::OnlineSteadyPair pair(folder);
    auto ignore = [](int, bool, auto&& frame) { frame(); };
    auto done = [](int, bool) {};
    for (int i = 0; i < 60 * 60 && pair.engine(0).CurrentSceneName() != "OnlineArena"; ++i) pair.Frame(ignore, done);
    for (int i = 0; i < 120; ++i) pair.Frame(ignore, done);
    platform::Engine& mine = pair.engine(0);
    platform::Engine& theirs = pair.engine(1);
    if (mine.CurrentSceneName() != "OnlineArena") {
      state.SkipWithError("the devices never met in an online match");
    } else {
      const int h = static_cast<int>(state.range(0)), w = h * 16 / 9;
      if (auto window = OpenWindow(state, w, h)) {
        client::GameAudio audio;
        std::string error;
        audio.Start(&error);
        audio.WaitUntilAllMade();
        double cpu = 0;
        long frames = 0;
        for (auto _ : state) {
          const double t0 = ThreadCpuSeconds();
          window->PumpEvents(mine);
          mine.Frame(1.0f / 60);
          audio.Sync(mine);
          window->DrawAndPresent(mine);
          cpu += ThreadCpuSeconds() - t0;
          theirs.Frame(1.0f / 60);
          ++frames;
        }
        state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(std::max(1L, frames));
        state.counters["items"] = window->renderer().LastItemCount();
        state.SetLabel(mine.CurrentSceneName() + " " + std::to_string(w) + "x" + std::to_string(h));
      }
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WindowOnlineArenaFrame)->Arg(720)->Arg(1080)->Unit(benchmark::kMillisecond)->MinTime(2);
#endif

// The main menu in the real window at 1280x720 (its fighter and petals move
// every frame).
void BM_WindowMainMenuFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  auto window = OpenWindow(state, 1280, 720);
  if (!window) return;
  driver::GameHost host(driver::GameHost::Options{});
  platform::Engine& engine = host.engine();
  engine.LoadSceneNow("MainMenu");
  for (int i = 0; i < 60; ++i) {
    engine.Frame(1.0f / 60);
    window->DrawAndPresent(engine);
  }
  const double cpu0 = ProcessCpuSeconds();
  long frames = 0;
  for (auto _ : state) {
    window->PumpEvents(engine);
    engine.Frame(1.0f / 60);
    window->DrawAndPresent(engine);
    ++frames;
  }
  state.counters["cpu_ms"] = (ProcessCpuSeconds() - cpu0) * 1000 / static_cast<double>(std::max(1L, frames));
}
BENCHMARK(BM_WindowMainMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2);

// A whole bot-played match in the real window at 1280x720, every frame as the
// game's loop runs it: the worst frame's wall time, the frames over 16.7 ms
// and the mean CPU per frame.
void BM_WindowBotMatch(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  for (auto _ : state) {
    auto window = OpenWindow(state, 1280, 720);
    if (!window) return;
    driver::GameHost host(driver::GameHost::Options{});
    client::GameAudio audio;
    std::string error;
    audio.Start(&error);
    std::ostringstream out;
    driver::ScriptDriver script(host, out);
    double started = 0, worst = 0;
    long frames = 0, slow = 0;
    bool timing = false;
    script.AddBeforeFrame([&] { started = Now(); });
    script.AddAfterFrame([&] {
      window->PumpEvents(host.engine());
      audio.Sync(host.engine());
      window->DrawAndPresent(host.engine());
      if (!timing) return;
      const double spent = Now() - started;
      worst = std::max(worst, spent);
      slow += spent > 1.0 / 60 ? 1 : 0;
      ++frames;
    });
    for (const char* line : {"scene DifficultySelect", "tap easyButton", "until scene PlayerSelect 3",
                             "tap hitoriButton", "until scene Arena 3", "frames 30"})
      script.RunLine(line);
    timing = true;
    const double cpu0 = ProcessCpuSeconds();
    script.RunLine("bot on");
    script.RunLine("until scene MatchResults 300");
    const double cpu = ProcessCpuSeconds() - cpu0;
    if (script.AnyError()) state.SkipWithError(out.str().c_str());
    state.SetIterationTime(worst);
    state.counters["worst_ms"] = worst * 1000;
    state.counters["over_16.7ms"] = static_cast<double>(slow);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["cpu_ms"] = cpu * 1000 / static_cast<double>(std::max(1L, frames));
  }
}
BENCHMARK(BM_WindowBotMatch)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// From exec of `duel --script` to the end of its first frame drawn in the
// window on the game's first scene (window, sound, renderer and fonts as the
// game opens them): the program is run with `scene`, `frames 1` and `quit`,
// and the wall time to its exit is the figure (an upper bound: it includes
// closing down).
void BM_ExecToFirstFrame(benchmark::State& state) {
  if (!HaveDisplay(state)) return;
  const std::string program = DUEL_CLIENT_PROGRAM;
  if (program.empty() || !std::filesystem::exists(program)) {
    state.SkipWithError("the duel program is not built");
    return;
  }
  for (auto _ : state) {
    const std::string command = "printf 'scene " + client::FirstScene() + "\\nframes 1\\nquit\\n' | exec '" + program +
                                "' --script >/dev/null 2>&1";
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    const double start = Now();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("cannot start duel");
      return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    state.SetIterationTime(Now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("duel --script failed");
  }
}
BENCHMARK(BM_ExecToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
