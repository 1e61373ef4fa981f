#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/backdrop_painter.h"
#include "client/painter.h"
#include "client/piece_cache.h"
#include "client/scene_items.h"
#include "client/text_renderer.h"
#include "platform/engine/engine.h"
#include "platform/ui/text_label.h"

namespace client {

// Where the 1280x720 logical screen sits in the output (letterboxed).
struct View {
  float scale = 1, offsetX = 0, offsetY = 0;
  // Output pixels to the logical screen.
  SDL_FPoint ToLogical(float px, float py) const { return {(px - offsetX) / scale, (py - offsetY) / scale}; }
};
View LetterboxFor(int outputWidth, int outputHeight);

// How the window draws a text label: face, size, colour, alignment, wrap and fit.
TextRenderer::Style LabelStyle(const platform::TextLabel& label);

// Draws every active object of the engine's scene from its scene data. It
// keeps only drawing state (caches, when the clock's stage last changed, the
// camera's rest place); it never changes the game.
class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* renderer, std::string fontDir = {});

  // Clears the output and draws the scene; the caller presents. `hover` is the
  // pointer in logical units, if any. `ringed` is the button the keys would
  // press: its ring is drawn in its layer, so what stands on a higher one (a
  // notice, a pop-up) covers the ring as it covers the button.
  void Draw(const platform::Engine& engine, int outputWidth, int outputHeight,
            std::optional<SDL_FPoint> hover = std::nullopt, const platform::Button* ringed = nullptr);

  const View& view() const { return view_; }
  TextRenderer& text() { return text_; }
  Painter& painter() { return painter_; }
  // The output was resized or lost its textures.
  void DropCaches() {
    backdrops_.Clear();
    pieces_.Clear();
  }
  PieceCache& pieces() { return pieces_; }
  // Items drawn in the last frame.
  int LastItemCount() const { return static_cast<int>(items_.size()); }

 private:
  void DrawItem(const platform::Engine& engine, const SceneItem& item, std::optional<SDL_FPoint> hover);
  void DrawLook(const platform::Engine& engine, const SceneItem& item, std::optional<SDL_FPoint> hover);
  void DrawCountdown(const platform::Engine& engine, const SceneItem& item);
  void DrawLabel(const SceneItem& item);
  void DrawInput(const platform::Engine& engine, const SceneItem& item);
  void DrawFocusRing(const HitBox& box);
  platform::Vec3 ShakeOffset(const platform::Engine& engine);
  float SwipeSlide(const platform::Engine& engine, const SceneItem& item);
  void DrawSwipeReveal(const platform::Engine& engine);

  SDL_Renderer* renderer_;
  Painter painter_;
  TextRenderer text_;
  BackdropPainter backdrops_;
  PieceCache pieces_;
  View view_;
  std::vector<SceneItem> items_;

  // The clock display's stage and when it last changed (unscaled seconds).
  const void* clockObject_ = nullptr;
  int clockStage_ = -1;
  double clockChangedAt_ = 0;
  // The swipe sweeps in when shown and, after the scene it covered is
  // replaced, sweeps on out of the next one at the same angle.
  struct Sweep {
    const void* object = nullptr;
    double shownAt = 0;
    bool seen = false, seenThisFrame = false, covering = false;
    float degrees = 0;
    platform::Color color;
    double revealFrom = -1;
  } sweep_;
  // Hit points drawn in the last frame, and those lost since, breaking.
  struct Heart {
    float x, y, w, h;
    platform::Color color;
    double lostAt = 0;
  };
  std::vector<std::pair<const void*, Heart>> hearts_;
  std::vector<Heart> breaking_;
  void TrackHearts(double now);
  // The camera shaker's place when still.
  const void* shaker_ = nullptr;
  platform::Vec3 shakerRest_;
};

}  // namespace client
