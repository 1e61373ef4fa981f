#include "client/game_window.h"

#include "client/key_bindings.h"
#include "client/png_writer.h"
#include "client/tap_input.h"
#include "platform/ui/text_input.h"

namespace client {

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options, std::string* error) {
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // Touches arrive as touches; the mouse events SDL would copy from them are ignored.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("no display: ") + SDL_GetError();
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
  Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rflags);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    if (error) *error = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  return std::unique_ptr<GameWindow>(new GameWindow(window, renderer));
}

GameWindow::GameWindow(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), sdl_(renderer), scene_(std::make_unique<SceneRenderer>(renderer)) {
  SDL_StopTextInput();
}

GameWindow::~GameWindow() {
  scene_.reset();
  SDL_DestroyRenderer(sdl_);
  SDL_DestroyWindow(window_);
  // The video subsystem stays up until the process ends: quitting it unloads
  // the display libraries, whose last allocations would then show up as
  // leaks of unknown modules in sanitizer runs.
}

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
  const KeyAction action = ActionForKey(key, modifiers);
  if (action == KeyAction::kFullscreen) {
    if (!repeat) ToggleFullscreen();
    return;
  }
  if (action == KeyAction::kNone || repeat) return;
  PressFirstNamed(engine, ButtonNamesFor(action));
}

bool GameWindow::PumpEvents(platform::Engine& engine) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          hover_ = ToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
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
      case SDL_TEXTINPUT:
        if (platform::TextInput* field = FocusedInput(engine)) TypeInto(*field, e.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) hover_.reset();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) scene_->DropCaches();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        scene_->DropCaches();
        break;
      default:
        break;
    }
  }
  return open;
}

void GameWindow::Draw(const platform::Engine& engine) {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(sdl_, &ow, &oh);
  scene_->Draw(engine, ow, oh, hover_);
}

void GameWindow::DrawAndPresent(const platform::Engine& engine) {
  Draw(engine);
  SDL_RenderPresent(sdl_);
}

bool GameWindow::Shot(const platform::Engine& engine, const std::string& path, std::string* error) {
  Draw(engine);
  Image image;
  const bool ok = ReadOutput(sdl_, image, error) && WritePng(path, image, error);
  SDL_RenderPresent(sdl_);
  return ok;
}

void GameWindow::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  scene_->DropCaches();
}

}  // namespace client
