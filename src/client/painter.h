#pragma once

#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "client/soft_raster.h"
#include "platform/engine/math.h"

namespace client {

struct Pt {
  float x = 0, y = 0;
};

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Pt Apply(Pt p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after `inner`.
  Affine Then(const Affine& outer) const;
  static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine Rotate(float radians);
};

// Draws filled shapes in the 1280x720 logical screen through one batched
// triangle list. Edges get a one-pixel feather so shapes look smooth at any
// window size; only convex shapes are filled, everything else is built from
// them. Textures (text, cached backdrops) flush the batch first.
//
// On SDL's software renderer the batch is filled by our own span filler
// (soft_raster.h) into a layer the size of the batch's box, which is copied
// out in one blended blit; shapes far apart go into separate layers so no
// layer covers much empty space. Other renderers get the triangles.
class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Whether batches are filled by the span filler (on by default on the
  // software renderer); off hands every batch to SDL_RenderGeometry.
  void SetSoftFill(bool on);
  bool SoftFill() const { return soft_; }

  // The logical screen's place in the output: pixels per logical unit and the
  // letterbox offset in pixels.
  void SetView(float scale, float offsetX, float offsetY);
  float PixelScale() const { return scale_; }
  SDL_Renderer* renderer() const { return renderer_; }

  // A model transform applied before the view (fighters draw in their own frame).
  void PushTransform(const Affine& model);
  void PopTransform();
  // Moves everything drawn until the next call (camera shake), in logical units.
  void SetWorldOffset(float dx, float dy);

  void Convex(std::span<const Pt> points, SDL_Color color);
  void Convex(std::initializer_list<Pt> points, SDL_Color color) {
    Convex(std::span(points.begin(), points.size()), color);
  }
  // Per-vertex colours (gradients), no feather.
  void ConvexShaded(std::span<const Pt> points, std::span<const SDL_Color> colors);
  void Rect(float x, float y, float w, float h, SDL_Color color);
  void RectGradient(float x, float y, float w, float h, SDL_Color top, SDL_Color bottom);
  void RoundRect(float x, float y, float w, float h, float radius, SDL_Color color);
  void RoundRectGradient(float x, float y, float w, float h, float radius, SDL_Color top, SDL_Color bottom);
  void Circle(float cx, float cy, float r, SDL_Color color) { Ellipse(cx, cy, r, r, color); }
  void Ellipse(float cx, float cy, float rx, float ry, SDL_Color color);
  // A ring between two radii.
  void Ring(float cx, float cy, float r, float width, SDL_Color color, float fromRad = 0, float toRad = 6.2831853f);
  // A limb: a capsule from p0 (radius r0) to p1 (radius r1).
  void Capsule(Pt p0, Pt p1, float r0, float r1, SDL_Color color);
  void Line(Pt p0, Pt p1, float width, SDL_Color color);

  // A texture in a logical rectangle, tinted, rotated about its centre by `degrees`.
  void Texture(SDL_Texture* texture, float x, float y, float w, float h, SDL_Color tint = {255, 255, 255, 255},
               double degrees = 0);
  // Logical rectangle to output pixels (for caches sized to the output).
  SDL_FRect ToPixels(float x, float y, float w, float h) const;

  void Flush();
  // Shapes drawn from BeginCapture on are kept instead of drawn; EndCapture
  // fills them into `layer` (output pixels) with the span filler. The piece
  // cache makes its textures this way.
  void BeginCapture();
  void EndCapture(const PixelLayer& layer);
  // Triangles drawn since the last call (the benchmark's count).
  int TakeTriangleCount();

 private:
  Pt ToOutput(Pt p) const { return full_.Apply(p); }
  void UpdateFull();
  void AddFeatheredFan(const std::vector<Pt>& out, SDL_Color color);
  // A shape's triangles were added from these positions on: a soft batch
  // that would grow into a mostly empty box is flushed before it.
  void ShapeAdded(std::size_t firstVertex, std::size_t firstIndex);
  void FlushSoft(std::size_t vertexCount, std::size_t indexCount);

  SDL_Renderer* renderer_;
  float scale_ = 1, offX_ = 0, offY_ = 0, worldX_ = 0, worldY_ = 0;
  std::vector<Affine> stack_;
  Affine full_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  std::vector<Pt> scratch_;
  std::vector<Pt> split_;
  int triangles_ = 0;

  bool soft_ = false;
  bool capturing_ = false;
  SDL_FRect batchBox_{0, 0, 0, 0};  // output pixels covered by the soft batch
  std::vector<std::uint32_t> layer_;
  SDL_Texture* layerTexture_ = nullptr;
  int layerTextureW_ = 0, layerTextureH_ = 0;
};

inline SDL_Color Sdl(platform::Color c) { return {c.r, c.g, c.b, c.a}; }
inline SDL_Color Rgba(int r, int g, int b, int a = 255) {
  return {static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), static_cast<Uint8>(a)};
}
// `c` with its alpha scaled by `k` (0-1).
SDL_Color Fade(SDL_Color c, float k);
// Linear mix of two colours, t in 0-1.
SDL_Color Mix(SDL_Color a, SDL_Color b, float t);
// The WCAG relative luminance of an sRGB colour (0 black, 1 white), and the
// contrast ratio of two opaque colours (1 to 21).
float RelativeLuminance(SDL_Color c);
float ContrastRatio(SDL_Color a, SDL_Color b);
// Multiplies the colour channels by a tint (255 = unchanged).
SDL_Color Tint(SDL_Color c, platform::Color tint);

}  // namespace client
