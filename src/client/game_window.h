#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "client/client_options.h"
#include "client/gamepads.h"
#include "client/menu_focus.h"
#include "client/scene_renderer.h"
#include "client/window_controls.h"
#include "platform/engine/engine.h"

namespace client {

// The SDL2 window: landscape, 1280x720 logical, resizable with letterboxing,
// high-DPI aware, fullscreen on request. Turns clicks, touches, the player's
// keys and gamepads into button presses and draws the scene.
class GameWindow {
 public:
  // How the window draws. kAuto: SDL's software renderer when the GL one
  // would rasterise on the CPU anyway (a display with no GPU), else the GPU.
  using Renderer = ClientOptions::Renderer;
  struct Options {
    bool fullscreen = false;
    bool vsync = true;
    Renderer renderer = Renderer::kAuto;
    std::string title = "Sword Duel";
  };

  // Null, with `error` filled, when no window can be opened (no display).
  static std::unique_ptr<GameWindow> Open(const Options& options, std::string* error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Handles what the player did since the last call. False once the window was closed.
  bool PumpEvents(platform::Engine& engine);
  // Draws the scene as it is now and shows it.
  void DrawAndPresent(const platform::Engine& engine);
  // Draws the scene as it is now and saves it as a PNG.
  bool Shot(const platform::Engine& engine, const std::string& path, std::string* error);
  void ToggleFullscreen();
  // Fullscreen and the keys, as the settings screen changes them.
  WindowControls& controls() { return controls_; }
  // The gamepads open now.
  int PadCount() const { return pads_.Count(); }
  // What a tap at a logical point and a key press do (also the script's `click` and `press`).
  void Tap(platform::Engine& engine, float logicalX, float logicalY);
  void Key(platform::Engine& engine, SDL_Keycode key, Uint16 modifiers, bool repeat = false);

  SceneRenderer& renderer() { return *scene_; }
  SDL_Window* window() const { return window_; }
  // Whether frames are drawn by SDL's software renderer.
  bool Software() const { return software_; }
  // The shortest time between frames worth drawing: none when presenting
  // waits for the screen, else one refresh of the window's display.
  double FramePeriod() const;

 private:
  GameWindow(SDL_Window* window, SDL_Renderer* renderer);
  void Draw(const platform::Engine& engine);
  // What a key or a pad's button asks for: `walk` moves the ring through a
  // menu's buttons where the screen has no fighting controls.
  void Act(platform::Engine& engine, KeyAction action, std::optional<Direction> walk, bool repeat);
  void ApplyFullscreen(bool on);
  bool IsFullscreen() const;
  // The software renderer's cost grows with the pixels filled: a window larger
  // than the logical screen is drawn at the logical size into this texture,
  // which is then scaled into the window in one copy.
  SDL_Texture* LogicalFrame();
  std::optional<SDL_FPoint> ToLogical(float windowX, float windowY) const;

  SDL_Window* window_;
  SDL_Renderer* sdl_;
  std::unique_ptr<SceneRenderer> scene_;
  std::optional<SDL_FPoint> hover_;
  // After a key press the button Enter would press shows as hovered, until
  // the pointer moves.
  bool keyFocus_ = false;
  // A way back under way: when `backTo_` loads (unscaled time), if the screen
  // is still `backFrom_`.
  std::optional<double> backAt_;
  std::string backFrom_;
  std::string backTo_;
  bool software_ = false;
  SDL_Texture* frame_ = nullptr;
  WindowControls controls_;
  Gamepads pads_;
  MenuFocus focus_;
  std::string lastScene_;
};

}  // namespace client
