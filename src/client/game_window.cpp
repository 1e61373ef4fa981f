#include "client/game_window.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "client/key_bindings.h"
#include "client/png_writer.h"
#include "client/tap_input.h"
#include "duel/vocabulary.h"
#include "platform/ui/text_input.h"

namespace client {
namespace {

constexpr int kLogicalWidth = 1280, kLogicalHeight = 720;

// A GL renderer that is Mesa's (or another) rasteriser on the CPU: drawing
// through it costs several times what SDL's own software renderer does.
bool RendersOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // Comparing six characters also accepts SDL's "opengles2" renderer; other back ends are not
  // asked, as they have no GL context.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  // Looked up at run time, which needs the GL context SDL made current with the renderer. If the
  // function or its answer is missing, the renderer counts as a hardware one.
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string_view n(reinterpret_cast<const char*>(name));
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader", "lavapipe"}) {
    if (n.find(soft) != std::string_view::npos) return true;
  }
  return false;
}

bool ShowsNothing(const char* videoDriver) {
  const std::string_view d = videoDriver ? videoDriver : "";
  return d.empty() || d == "offscreen" || d == "dummy";
}

// The fighters' controls on screen: the arrows and the d-pad attack rather
// than walk the buttons (which they do on a pause panel).
bool HasFightControls(const platform::Engine& engine) {
  return engine.Find(duel::WordsOf(duel::Height::kHigh).attackToggle, false) != nullptr;
}

std::optional<Direction> ArrowOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return Direction::kUp;
    case SDLK_DOWN:
      return Direction::kDown;
    case SDLK_LEFT:
      return Direction::kLeft;
    case SDLK_RIGHT:
      return Direction::kRight;
    default:
      return std::nullopt;
  }
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
  // The window's pixels go to the screen as they are, not through a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options, std::string* error) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // Touches arrive as touches; the mouse events SDL would copy from them are ignored.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // With no display SDL falls back to drivers that show nothing: a game
  // running there would be invisible. Only an explicit SDL_VIDEODRIVER may pick them.
  if (ShowsNothing(SDL_GetCurrentVideoDriver()) && !SDL_getenv("SDL_VIDEODRIVER")) {
    if (error) *error = std::string("no display (SDL found only its ") + SDL_GetCurrentVideoDriver() + " driver)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, flags);
  if (!window) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, 320, 180);
  // Without it the game still plays with the keys, mouse and touch.
  if (!Gamepads::Start()) SDL_Log("no gamepads: %s", SDL_GetError());
  SDL_Renderer* renderer = nullptr;
  if (options.renderer != Renderer::kSoftware) {
    Uint32 rflags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, rflags);
    if (renderer && options.renderer == Renderer::kAuto && RendersOnCpu(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  if (!renderer) renderer = SoftwareRenderer(window);
  if (!renderer) {
    if (error) *error = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<GameWindow>(new GameWindow(window, renderer));
}

GameWindow::GameWindow(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window),
      sdl_(renderer),
      scene_(std::make_unique<SceneRenderer>(renderer)),
      controls_([this](bool on) { ApplyFullscreen(on); }, [this] { return IsFullscreen(); }) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_StopTextInput();
}

GameWindow::~GameWindow() {
  // The scene renderer works with sdl_, so it goes first; left to the member's own destructor, it
  // would go after the SDL renderer was destroyed. The frame texture likewise precedes its
  // renderer.
  scene_.reset();
  if (frame_) SDL_DestroyTexture(frame_);
  SDL_DestroyRenderer(sdl_);
  SDL_DestroyWindow(window_);
  // The video subsystem stays up until the process ends: quitting it unloads
  // the display libraries, whose last allocations would then show up as
  // leaks of unknown modules in sanitizer runs.
}

// SDL reports the pointer in window units, but the letterbox is measured in output pixels, and the
// two differ on high-density screens. With a 1280 wide window and 2560 pixels of output, x = 640
// becomes pixel 1280 before the view maps it. A window with no size gives no point, which also
// avoids dividing by zero.
std::optional<SDL_FPoint> GameWindow::ToLogical(float windowX, float windowY) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdl_, &ow, &oh);
  if (ww <= 0 || wh <= 0) return std::nullopt;
  const View view = LetterboxFor(ow, oh);
  return view.ToLogical(windowX * static_cast<float>(ow) / static_cast<float>(ww),
                        windowY * static_cast<float>(oh) / static_cast<float>(wh));
}

void GameWindow::Tap(platform::Engine& engine, float x, float y) {
  TapAt(engine, x, y);
  // Asked after the tap, which may have moved the focus into or out of a field.
  if (FocusedInput(engine)) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void GameWindow::Key(platform::Engine& engine, SDL_Keycode key, Uint16 modifiers, bool repeat) {
  if (platform::TextInput* field = FocusedInput(engine)) {
    // While a name is typed, keys edit it; Enter or Escape ends the typing.
    if (key == SDLK_BACKSPACE) {
      Backspace(*field);
      return;
    }
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) {
      field->focused = false;
      SDL_StopTextInput();
    }
    return;
  }
  if (!repeat && controls_.TakeKey(key)) return;
  const KeyAction action = controls_.keys().ActionFor(key, modifiers);
  // An arrow the player gave to another action does that action only.
  const bool attackOrNothing = action == KeyAction::kNone || action == KeyAction::kAttackHigh ||
                               action == KeyAction::kAttackMid || action == KeyAction::kAttackLow;
  Act(engine, action, attackOrNothing ? ArrowOf(key) : std::nullopt, repeat);
}

void GameWindow::Act(platform::Engine& engine, KeyAction action, std::optional<Direction> walk, bool repeat) {
  if (action == KeyAction::kFullscreen) {
    if (!repeat) ToggleFullscreen();
    return;
  }
  if (walk && !HasFightControls(engine)) {
    if (repeat) return;
    focus_.Walk(engine, *walk, FirstNamedBox(engine, ButtonNamesFor(KeyAction::kMain, engine.CurrentSceneName())));
    keyFocus_ = true;
    return;
  }
  if (action == KeyAction::kNone || repeat) return;
  keyFocus_ = true;
  if (backAt_) return;  // already on the way out
  const std::string& scene = engine.CurrentSceneName();
  // Forward presses the button the walk reached, else the screen's forward one.
  if (action == KeyAction::kMain && focus_.Press(engine)) return;
  if (PressFirstNamed(engine, ButtonNamesFor(action, scene)) || action != KeyAction::kBack) return;
  if (const scenes::flow::BackGesture* way = BackGestureOn(scene)) {
    if (const std::optional<float> delay = StartSwipeBack(engine, *way)) {
      backAt_ = engine.unscaledTime() + *delay;
      backFrom_ = scene;
      backTo_ = way->to;
    }
  }
}

bool GameWindow::PumpEvents(platform::Engine& engine) {
  if (backAt_ && (engine.CurrentSceneName() != backFrom_ || engine.unscaledTime() >= *backAt_)) {
    if (engine.CurrentSceneName() == backFrom_) engine.LoadScene(backTo_);
    backAt_.reset();
  }
  // A new screen: the walk starts again, and no key waits for an action left behind.
  if (engine.CurrentSceneName() != lastScene_) {
    lastScene_ = engine.CurrentSceneName();
    focus_.Clear();
    if (controls_.Rebinding() >= 0) controls_.StartRebinding(-1);
  }
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
          hover_ = ToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          keyFocus_ = false;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
          if (auto p = ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)))
            Tap(engine, p->x, p->y);
        }
        break;
      case SDL_FINGERUP: {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (auto p = ToLogical(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh))) {
          Tap(engine, p->x, p->y);
        }
        break;
      }
      case SDL_KEYDOWN:
        Key(engine, e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        pads_.Handle(e);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        // A pad's button while a name is typed ends the typing, as Enter would.
        if (platform::TextInput* field = FocusedInput(engine)) {
          field->focused = false;
          SDL_StopTextInput();
          break;
        }
        if (controls_.Rebinding() >= 0) break;  // waiting for a key, not a button
        {
          const Gamepads::Press press = Gamepads::ForButton(e.cbutton.button);
          Act(engine, press.action, press.walk, false);
        }
        break;
      case SDL_TEXTINPUT:
        if (platform::TextInput* field = FocusedInput(engine)) TypeInto(*field, e.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) hover_.reset();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) scene_->DropCaches();
        break;
      case SDL_RENDER_DEVICE_RESET:
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = nullptr;
        scene_->DropCaches();
        break;
      case SDL_RENDER_TARGETS_RESET:
        scene_->DropCaches();
        break;
      default:
        break;
    }
  }
  return open;
}

// Gives the seconds a frame should last, or 0 when presenting already waits for the screen. An
// unknown display or refresh rate counts as 60 Hz, about 0.0167 seconds.
double GameWindow::FramePeriod() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0) return 0;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const int hz =
      display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  return 1.0 / hz;
}

// Made on first use and then kept. On failure it returns null and Draw paints straight to the
// window; the next frame tries again.
SDL_Texture* GameWindow::LogicalFrame() {
  if (!frame_) {
    frame_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kLogicalWidth, kLogicalHeight);
    // Nearest scaling: a linear one costs more than the drawing it saves.
    if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
  }
  return frame_;
}

void GameWindow::Draw(const platform::Engine& engine) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(sdl_, &ow, &oh);
  const View view = LetterboxFor(ow, oh);
  // With no pointer over the window, or after a key, the button Enter would
  // press is shown as the focused one: lit as under the pointer, and ringed.
  std::optional<ButtonBox> focus;
  if (keyFocus_ || !hover_) {
    focus = focus_.Focused(engine);
    if (!focus) focus = FirstNamedBox(engine, ButtonNamesFor(KeyAction::kMain, engine.CurrentSceneName()));
  }
  const std::optional<SDL_FPoint> hover =
      focus ? std::optional<SDL_FPoint>(SDL_FPoint{focus->box.x, focus->box.y}) : hover_;
  const platform::Button* ringed = focus ? focus->button : nullptr;
  SDL_Texture* frame = software_ && view.scale > 1 ? LogicalFrame() : nullptr;
  if (!frame || SDL_SetRenderTarget(sdl_, frame) != 0) {
    scene_->Draw(engine, ow, oh, hover, ringed);
    return;
  }
  scene_->Draw(engine, kLogicalWidth, kLogicalHeight, hover, ringed);
  SDL_SetRenderTarget(sdl_, nullptr);
  SDL_SetRenderDrawColor(sdl_, 8, 8, 12, 255);
  SDL_RenderClear(sdl_);
  const SDL_Rect to{static_cast<int>(view.offsetX), static_cast<int>(view.offsetY),
                    static_cast<int>(kLogicalWidth * view.scale + 0.5f),
                    static_cast<int>(kLogicalHeight * view.scale + 0.5f)};
  SDL_RenderCopy(sdl_, frame, nullptr, &to);
}

void GameWindow::DrawAndPresent(const platform::Engine& engine) {
  Draw(engine);
  SDL_RenderPresent(sdl_);
}

bool GameWindow::Shot(const platform::Engine& engine, const std::string& path, std::string* error) {
  Draw(engine);
  Image image;
  // Read before presenting, as the back buffer's contents are undefined afterwards. A failed read
  // skips the file, but the frame is still shown.
  const bool ok = ReadOutput(sdl_, image, error) && WritePng(path, image, error);
  SDL_RenderPresent(sdl_);
  return ok;
}

void GameWindow::ToggleFullscreen() { controls_.SetFullscreen(!IsFullscreen()); }

bool GameWindow::IsFullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GameWindow::ApplyFullscreen(bool on) {
  if (on == IsFullscreen()) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  scene_->DropCaches();
}

}  // namespace client
