#include "client/game_app.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "client/game_audio.h"
#include "client/game_window.h"
#include "client/headless_demo.h"
#include "client/url_opener.h"
#include "client/window_commands.h"
#include "driver/game_host.h"
#include "driver/script_driver.h"
#include "platform/engine/scene_catalog.h"
#include "platform/input/player_controls.h"

namespace client {
namespace {

constexpr float kLongestFrame = 0.1f;  // a stall is not a jump in the game's time

driver::GameHost::Options HostOptions(const ClientOptions& o) {
  driver::GameHost::Options h;
  const bool play = o.mode == ClientOptions::Mode::kWindow;
  // Only a real game keeps the player's progress by default; scripts and the
  // demo must not change it.
  if (o.dataDir)
    h.dataDir = *o.dataDir;
  else if (play)
    h.dataDir = driver::DefaultDataDir();
  if (o.seed)
    h.seed = *o.seed;
  else
    h.seed = o.mode == ClientOptions::Mode::kScript ? 1 : std::random_device{}();
  h.backendUrl = o.backendUrl;
  h.backendCa = o.backendCa;
  h.relayAddress = o.relayAddress;
  h.netsim = o.netsim;
  h.strictNames = o.mode != ClientOptions::Mode::kWindow;
  return h;
}

// The settings screen reaches the window's controls; they load the player's
// keys from the stored settings and keep changes there.
void ConnectControls(driver::GameHost& host, GameWindow& window) {
  window.controls().Attach(host.settings(), [&host](const std::string& line) { host.device().Log(line); });
  host.engine().Provide<platform::PlayerControls>(&window.controls());
}

void NoWindowHelp(const std::string& error) {
  std::cerr << "duel: cannot open the game window (" << error << ").\n"
            << "  Without a display, try the headless demo:  build/play/src/client/duel --headless\n";
}

int RunWindow(const ClientOptions& o) {
  driver::GameHost host(HostOptions(o));
  std::string error;
  GameWindow::Options wo;
  wo.fullscreen = o.fullscreen;
  wo.renderer = o.renderer;
  auto window = GameWindow::Open(wo, &error);
  if (!window) {
    NoWindowHelp(error);
    return 1;
  }
  ConnectControls(host, *window);
  if (window->controls().StoredFullscreen()) window->controls().SetFullscreen(true);
  UrlOpener opener;
  host.device().SetOpener([&opener](const std::string& url) { return opener.Open(url); });
  GameAudio audio;
  if (!audio.Start(&error)) std::cerr << "duel: playing without sound (" << error << ")\n";

  platform::Engine& engine = host.engine();
  const std::string first = FirstScene();
  if (!engine.LoadSceneNow(first)) {
    std::cerr << "duel: the scene " << first << " cannot be built\n";
    return 1;
  }
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
  while (window->PumpEvents(engine) && !host.device().QuitRequested()) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = std::min(kLongestFrame, static_cast<float>(static_cast<double>(now - last) / ticks));
    last = now;
    engine.Frame(dt);
    for (const auto& e : engine.TakeErrors()) std::cerr << "duel: " << e << "\n";
    audio.Sync(engine);
    window->DrawAndPresent(engine);
    opener.Reap();
    // Without vertical sync (the software renderer has none), do not draw
    // faster than the screen shows; with it, do not spin should it not wait.
    const double period = window->FramePeriod() > 0 ? window->FramePeriod() : 1.0 / 120;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks;
    if (spent < period) SDL_Delay(static_cast<Uint32>((period - spent) * 1000));
  }
  host.engine().Provide<platform::PlayerControls>(nullptr);
  host.Shutdown();
  return 0;
}

int RunScript(const ClientOptions& o) {
  driver::GameHost host(HostOptions(o));
  std::string error;
  GameWindow::Options wo;
  wo.fullscreen = o.fullscreen;
  wo.renderer = o.renderer;
  wo.vsync = false;  // a script runs as fast as it can draw
  // A script's pads press while the window has no focus (a test's display has no one to give it).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  auto window = GameWindow::Open(wo, &error);
  if (!window) {
    std::cerr << "duel --script: cannot open the game window (" << error
              << "); build/<config>/src/driver/duel-script runs the same commands with no window\n";
    return 1;
  }
  ConnectControls(host, *window);
  GameAudio audio;
  if (!audio.Start(&error)) std::cerr << "duel: playing without sound (" << error << ")\n";
  driver::ScriptDriver script(host, std::cout);
  InstallWindowCommands(script, *window);
  // Like the headless driver, a script starts on no scene (the game opens on
  // FirstScene()); say so where a person would see it.
  std::cerr << "duel --script: no scene is loaded yet; start with `scene " << FirstScene() << "` (or any scene)\n";
  script.AddAfterFrame([&] {
    window->PumpEvents(host.engine());
    audio.Sync(host.engine());
    window->DrawAndPresent(host.engine());
  });
  const int status = script.Run(std::cin);
  host.engine().Provide<platform::PlayerControls>(nullptr);
  return status;
}

}  // namespace

std::string FirstScene() {
  for (const char* name : {"Splash", "MainMenu"}) {
    if (platform::SceneCatalog::BuilderFor(name)) return name;
  }
  return "DuelCore";
}

int RunClient(const ClientOptions& o) {
  switch (o.mode) {
    case ClientOptions::Mode::kHeadless: {
      driver::GameHost host(HostOptions(o));
      return RunHeadlessDemo(host, std::cout);
    }
    case ClientOptions::Mode::kScript:
      return RunScript(o);
    case ClientOptions::Mode::kWindow:
      break;
  }
  return RunWindow(o);
}

}  // namespace client
