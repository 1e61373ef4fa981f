/*
 * Turns shapes into triangles and gathers them so that many shapes cost one draw. Points are
 * mapped to output pixels as a shape is added, through the transform stack, the world offset and
 * the view, so changing these later leaves shapes already gathered alone. Shapes wait in the
 * shared vertex and index lists until a flush, which must also come before anything else is drawn,
 * or the layering would change. A flush hands the lists to SDL or, for soft fill, rasterises them
 * into a pixel layer that is copied over. During a capture they are held for the caller's layer
 * instead.
 */
#include "client/painter.h"

#include <algorithm>
#include <cmath>

#include "client/soft_raster.h"

namespace client {
namespace {

constexpr float kTau = 6.2831853f;
constexpr float kFeather = 1.0f;  // output pixels

SDL_Vertex Vertex(Pt p, SDL_Color c) { return SDL_Vertex{{p.x, p.y}, c, {0, 0}}; }

// Triangles of a convex polygon in bands from its top down. A software
// rasteriser tests every pixel of a triangle's bounding box, so thin
// horizontal bands cost about the polygon's area, where a fan from one
// corner would cost its area once per triangle.
void BandTriangles(const Pt* pts, int n, int base, std::vector<int>& indices) {
  if (n < 3) return;
  int top = 0;
  for (int i = 1; i < n; ++i) {
    if (pts[i].y < pts[top].y) top = i;
  }
  // From the top corner a walks the outline forwards and b backwards. Each step adds a triangle on
  // the side whose next corner is higher, so a polygon of 5 corners is done after 3 triangles.
  int a = (top + 1) % n, b = (top - 1 + n) % n;
  indices.insert(indices.end(), {base + top, base + a, base + b});
  for (int made = 1; made < n - 2; ++made) {
    const int na = (a + 1) % n, nb = (b - 1 + n) % n;
    if (pts[na].y < pts[nb].y) {
      indices.insert(indices.end(), {base + a, base + na, base + b});
      a = na;
    } else {
      indices.insert(indices.end(), {base + b, base + nb, base + a});
      b = nb;
    }
  }
}

// Sides for a full circle, by its radius in output pixels: 51 gives 35, small circles still get 10
// and large ones stop at 72.
int SegmentsFor(float radiusPixels) { return std::clamp(static_cast<int>(radiusPixels * 0.7f), 10, 72); }

}  // namespace

Affine Affine::Then(const Affine& o) const {
  // o(this(p))
  return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
          o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

Affine Affine::Rotate(float r) {
  const float cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

// Scales the alpha only. Fade(c, 0) keeps the colour, so an edge blending towards it does not
// darken on the way.
SDL_Color Fade(SDL_Color c, float k) {
  k = std::clamp(k, 0.f, 1.f);
  c.a = static_cast<Uint8>(std::lround(c.a * k));
  return c;
}

// The bytes are promoted to int before the subtraction, so a falling channel works: from 200 to
// 100 at t = 0.25 gives 175.
SDL_Color Mix(SDL_Color a, SDL_Color b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  auto m = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Undoes the sRGB curve for each channel, then weighs them by how bright they look. The weights
// add up to 1, so black gives 0 and white 1. Alpha is ignored.
float RelativeLuminance(SDL_Color c) {
  auto linear = [](Uint8 v) {
    const float s = static_cast<float>(v) / 255.f;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The WCAG ratio, the same whichever colour comes first: 1 for equal colours, 1.05 / 0.05 = 21 for
// black on white.
float ContrastRatio(SDL_Color a, SDL_Color b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

SDL_Color Tint(SDL_Color c, platform::Color t) {
  // Adding 127 rounds to the nearest value instead of down, and a tint of 255 leaves the channel
  // as it was.
  auto m = [](Uint8 x, unsigned char y) { return static_cast<Uint8>((x * y + 127) / 255); };
  return {m(c.r, t.r), m(c.g, t.g), m(c.b, t.b), m(c.a, t.a)};
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
  verts_.reserve(8192);
  indices_.reserve(16384);
  UpdateFull();
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) soft_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() {
  if (layerTexture_) SDL_DestroyTexture(layerTexture_);
}

// Shapes gathered so far are flushed under the old setting. ShapeAdded keeps batchBox_ up to date
// only in soft mode, so a batch must not run across the switch.
void Painter::SetSoftFill(bool on) {
  Flush();
  soft_ = on;
}

void Painter::SetView(float scale, float offsetX, float offsetY) {
  scale_ = scale;
  offX_ = offsetX;
  offY_ = offsetY;
  UpdateFull();
}

void Painter::PushTransform(const Affine& model) {
  // The stack holds transforms already combined with their parents, so its top alone maps to
  // logical units and a pop needs no inverse.
  Affine composed = stack_.empty() ? model : model.Then(stack_.back());
  stack_.push_back(composed);
  UpdateFull();
}

void Painter::PopTransform() {
  if (!stack_.empty()) stack_.pop_back();
  UpdateFull();
}

void Painter::SetWorldOffset(float dx, float dy) {
  worldX_ = dx;
  worldY_ = dy;
  UpdateFull();
}

void Painter::UpdateFull() {
  // The world offset is in logical units, hence the scaling, and it comes after the stack, so it
  // shifts everything alike whatever rotation is pushed.
  Affine view{scale_, 0, 0, scale_, offX_ + worldX_ * scale_, offY_ + worldY_ * scale_};
  full_ = stack_.empty() ? view : stack_.back().Then(view);
}

// Fills a convex outline given in output pixels, in either winding, and surrounds it with a strip
// one pixel wide that fades to clear, which smooths the edge without multisampling.
void Painter::AddFeatheredFan(const std::vector<Pt>& input, SDL_Color color) {
  if (input.size() < 3 || color.a == 0) return;
  // Long edges are cut into short pieces, so the thin feather strips along
  // them have small bounding boxes too.
  constexpr float kPiece = 20;
  std::vector<Pt>& out = split_;
  out.clear();
  for (std::size_t i = 0; i < input.size(); ++i) {
    const Pt a = input[i], b = input[(i + 1) % input.size()];
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    // Rounds down, so an edge of 50 pixels becomes two pieces of 25 and one under 40 stays whole.
    const int pieces = std::max(1, static_cast<int>(len / kPiece));
    for (int k = 0; k < pieces; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(pieces);
      out.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  const int n = static_cast<int>(out.size());
  // Twice the signed area. Its sign tells the winding, and side uses it to make the normals point
  // outwards either way.
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const Pt& p = out[i];
    const Pt& q = out[(i + 1) % n];
    area += p.x * q.y - q.x * p.y;
  }
  const float side = area >= 0 ? 1.f : -1.f;
  const std::size_t firstIndex = indices_.size();
  const int base = static_cast<int>(verts_.size());
  const SDL_Color clear = Fade(color, 0);
  for (int i = 0; i < n; ++i) verts_.push_back(Vertex(out[i], color));
  for (int i = 0; i < n; ++i) {
    const Pt& prev = out[(i + n - 1) % n];
    const Pt& cur = out[i];
    const Pt& next = out[(i + 1) % n];
    auto normal = [side](Pt a, Pt b) {
      float dx = b.x - a.x, dy = b.y - a.y;
      float len = std::sqrt(dx * dx + dy * dy);
      // A repeated point has no direction; a zero normal lets its neighbour decide instead of
      // dividing by zero.
      if (len < 1e-6f) return Pt{0, 0};
      return Pt{side * dy / len, -side * dx / len};
    };
    Pt n1 = normal(prev, cur), n2 = normal(cur, next);
    Pt m{n1.x + n2.x, n1.y + n2.y};
    float ml = std::sqrt(m.x * m.x + m.y * m.y);
    // The normals cancel at a full reversal or when both are zero, so there is no middle direction
    // to normalise.
    if (ml < 1e-6f) {
      m = n2;
      ml = 1;
    }
    m = {m.x / ml, m.y / ml};
    // The corner is pushed out further than the edges so that the strip keeps its width: about
    // 1.41 pixels at a right angle. The floor of 0.35 limits sharp corners to about 2.9 pixels.
    float cosHalf = std::max(m.x * n2.x + m.y * n2.y, 0.35f);
    float len = kFeather / cosHalf;
    verts_.push_back(Vertex({cur.x + m.x * len, cur.y + m.y * len}, clear));
  }
  BandTriangles(out.data(), n, base, indices_);
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    // The first n vertices are the solid outline and the next n its clear copy, so bi is the outer
    // partner of ai.
    int ai = base + i, aj = base + j, bi = base + n + i, bj = base + n + j;
    indices_.insert(indices_.end(), {ai, bi, bj, ai, bj, aj});
  }
  triangles_ += (n - 2) + 2 * n;
  ShapeAdded(static_cast<std::size_t>(base), firstIndex);
}

// The points must not be a view of scratch_, which is cleared before they are read.
void Painter::Convex(std::span<const Pt> points, SDL_Color color) {
  scratch_.clear();
  for (const Pt& p : points) scratch_.push_back(ToOutput(p));
  AddFeatheredFan(scratch_, color);
}

// Colours belong to the corners and blend between them. There is no feather here, so the edges
// stay hard; too few colours draw nothing.
void Painter::ConvexShaded(std::span<const Pt> points, std::span<const SDL_Color> colors) {
  const int n = static_cast<int>(points.size());
  if (n < 3 || colors.size() < points.size()) return;
  const std::size_t firstIndex = indices_.size();
  const int base = static_cast<int>(verts_.size());
  scratch_.clear();
  for (int i = 0; i < n; ++i) {
    scratch_.push_back(ToOutput(points[i]));
    verts_.push_back(Vertex(scratch_.back(), colors[i]));
  }
  BandTriangles(scratch_.data(), n, base, indices_);
  triangles_ += n - 2;
  ShapeAdded(static_cast<std::size_t>(base), firstIndex);
}

void Painter::Rect(float x, float y, float w, float h, SDL_Color color) {
  Convex({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, color);
}

void Painter::RectGradient(float x, float y, float w, float h, SDL_Color top, SDL_Color bottom) {
  const Pt pts[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  const SDL_Color cs[4] = {top, top, bottom, bottom};
  ConvexShaded(pts, cs);
}

namespace {
// Walks the corners from the top right by way of the bottom right, with seg + 1 points on each
// arc. The radius is limited to half the shorter side: 20 on a 100 by 30 box becomes 15.
void RoundRectPoints(std::vector<Pt>& out, float x, float y, float w, float h, float r, int seg) {
  r = std::clamp(r, 0.f, std::min(w, h) / 2);
  const Pt centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
  for (int k = 0; k < 4; ++k) {
    float start = -kTau / 4 + k * kTau / 4;
    for (int i = 0; i <= seg; ++i) {
      float t = start + (kTau / 4) * static_cast<float>(i) / static_cast<float>(seg);
      out.push_back({centres[k].x + r * std::cos(t), centres[k].y + r * std::sin(t)});
    }
  }
}
}  // namespace

void Painter::RoundRect(float x, float y, float w, float h, float radius, SDL_Color color) {
  std::vector<Pt> pts;
  // More points for corners that are larger on screen: a radius of 12 at scale 2 gets 8 pieces per
  // corner.
  RoundRectPoints(pts, x, y, w, h, radius, std::clamp(static_cast<int>(radius * scale_ / 3), 3, 10));
  Convex(pts, color);
}

void Painter::RoundRectGradient(float x, float y, float w, float h, float radius, SDL_Color top, SDL_Color bottom) {
  std::vector<Pt> pts;
  RoundRectPoints(pts, x, y, w, h, radius, std::clamp(static_cast<int>(radius * scale_ / 3), 3, 10));
  std::vector<SDL_Color> cs;
  cs.reserve(pts.size());
  for (const Pt& p : pts) cs.push_back(Mix(top, bottom, h > 0 ? (p.y - y) / h : 0));
  ConvexShaded(pts, cs);
  // The shaded fill has no feather: a thin ring of the edge colours smooths it.
  scratch_.clear();
  for (const Pt& p : pts) scratch_.push_back(ToOutput(p));
  const int n = static_cast<int>(scratch_.size());
  // Taken only now: ConvexShaded may have flushed older shapes and renumbered what is left, so
  // earlier positions would be wrong.
  const std::size_t firstIndex = indices_.size();
  const int base = static_cast<int>(verts_.size());
  Pt c{0, 0};
  for (const Pt& p : scratch_) c = {c.x + p.x / n, c.y + p.y / n};
  for (int i = 0; i < n; ++i) {
    Pt p = scratch_[i];
    // Outwards here means away from the average of the points, a simpler direction than the edge
    // normals AddFeatheredFan works out.
    float dx = p.x - c.x, dy = p.y - c.y, l = std::sqrt(dx * dx + dy * dy);
    if (l < 1e-6f) l = 1;
    verts_.push_back(Vertex(p, cs[i]));
    verts_.push_back(Vertex({p.x + dx / l * kFeather, p.y + dy / l * kFeather}, Fade(cs[i], 0)));
  }
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    int ai = base + 2 * i, bi = ai + 1, aj = base + 2 * j, bj = aj + 1;
    indices_.insert(indices_.end(), {ai, bi, bj, ai, bj, aj});
  }
  triangles_ += 2 * n;
  ShapeAdded(static_cast<std::size_t>(base), firstIndex);
}

void Painter::Ellipse(float cx, float cy, float rx, float ry, SDL_Color color) {
  // The root of the determinant is the average scale of the current transform; it turns the radius
  // into pixels for choosing the number of sides.
  const float det = std::sqrt(std::fabs(full_.a * full_.d - full_.b * full_.c));
  const int seg = SegmentsFor(std::max(rx, ry) * det);
  scratch_.clear();
  for (int i = 0; i < seg; ++i) {
    float t = kTau * static_cast<float>(i) / static_cast<float>(seg);
    scratch_.push_back(ToOutput({cx + rx * std::cos(t), cy + ry * std::sin(t)}));
  }
  AddFeatheredFan(scratch_, color);
}

// Draws an arc around the radius r, from and to being in radians. It has four vertices per step,
// from clear inside to clear outside, and its two ends are not feathered.
void Painter::Ring(float cx, float cy, float r, float width, SDL_Color color, float from, float to) {
  const float det = std::sqrt(std::fabs(full_.a * full_.d - full_.b * full_.c));
  // Takes the arc's share of a full circle's sides: of 50, a quarter turn gets 12 + 1 = 13.
  const int seg = std::max(4, static_cast<int>(SegmentsFor(r * det) * std::fabs(to - from) / kTau) + 1);
  const float ri = r - width / 2, ro = r + width / 2;
  // These points are still to be mapped, so one output pixel is converted back to local units; the
  // lower bound avoids a division by zero at a vanishing scale.
  const float f = kFeather / std::max(det, 1e-3f);
  const std::size_t firstIndex = indices_.size();
  const int base = static_cast<int>(verts_.size());
  const SDL_Color clear = Fade(color, 0);
  for (int i = 0; i <= seg; ++i) {
    float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(seg);
    float cs = std::cos(t), sn = std::sin(t);
    verts_.push_back(Vertex(ToOutput({cx + (ri - f) * cs, cy + (ri - f) * sn}), clear));
    verts_.push_back(Vertex(ToOutput({cx + ri * cs, cy + ri * sn}), color));
    verts_.push_back(Vertex(ToOutput({cx + ro * cs, cy + ro * sn}), color));
    verts_.push_back(Vertex(ToOutput({cx + (ro + f) * cs, cy + (ro + f) * sn}), clear));
  }
  for (int i = 0; i < seg; ++i) {
    int a = base + 4 * i, b = a + 4;
    // Three strips between neighbouring steps: inner feather, solid band, outer feather.
    for (int k = 0; k < 3; ++k) indices_.insert(indices_.end(), {a + k, b + k, b + k + 1, a + k, b + k + 1, a + k + 1});
  }
  triangles_ += 6 * seg;
  ShapeAdded(static_cast<std::size_t>(base), firstIndex);
}

void Painter::Capsule(Pt p0, Pt p1, float r0, float r1, SDL_Color color) {
  float dx = p1.x - p0.x, dy = p1.y - p0.y;
  float len = std::sqrt(dx * dx + dy * dy);
  // Without a length there is no direction for the two half circles, so the larger one is drawn as
  // a full circle.
  if (len < 1e-4f) {
    Circle(p0.x, p0.y, std::max(r0, r1), color);
    return;
  }
  const float base = std::atan2(dy, dx);
  const float det = std::sqrt(std::fabs(full_.a * full_.d - full_.b * full_.c));
  const int seg = std::max(4, SegmentsFor(std::max(r0, r1) * det) / 2);
  scratch_.clear();
  // The far half of p1's circle, then the far half of p0's.
  for (int i = 0; i <= seg; ++i) {
    float t = base - kTau / 4 + (kTau / 2) * static_cast<float>(i) / static_cast<float>(seg);
    scratch_.push_back(ToOutput({p1.x + r1 * std::cos(t), p1.y + r1 * std::sin(t)}));
  }
  for (int i = 0; i <= seg; ++i) {
    float t = base + kTau / 4 + (kTau / 2) * static_cast<float>(i) / static_cast<float>(seg);
    scratch_.push_back(ToOutput({p0.x + r0 * std::cos(t), p0.y + r0 * std::sin(t)}));
  }
  AddFeatheredFan(scratch_, color);
}

void Painter::Line(Pt p0, Pt p1, float width, SDL_Color color) {
  float dx = p1.x - p0.x, dy = p1.y - p0.y;
  float len = std::sqrt(dx * dx + dy * dy);
  // A line has square ends and no caps, so one without length draws nothing, where Capsule would
  // leave a dot.
  if (len < 1e-4f) return;
  float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  Convex({{p0.x + nx, p0.y + ny}, {p1.x + nx, p1.y + ny}, {p1.x - nx, p1.y - ny}, {p0.x - nx, p0.y - ny}}, color);
}

SDL_FRect Painter::ToPixels(float x, float y, float w, float h) const {
  Pt a = ToOutput({x, y});
  // Only two opposite corners are mapped, and the min and fabs keep the size positive under a
  // mirrored transform. A texture is turned by the degrees argument, not by the stack.
  Pt b = ToOutput({x + w, y + h});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void Painter::Texture(SDL_Texture* texture, float x, float y, float w, float h, SDL_Color tint, double degrees) {
  if (!texture) return;
  // Shapes added earlier must reach the target first, or they would end up on top of the texture.
  Flush();
  SDL_FRect dst = ToPixels(x, y, w, h);
  // A texture made for its place (text, cached pieces, backdrops) whose place
  // moved by a fraction of a pixel (a camera shake) would be rescaled by one
  // pixel on the software renderer, which costs a frame: copy it whole.
  int tw = 0, th = 0;
  if (degrees == 0 && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 &&
      std::fabs(dst.w - static_cast<float>(tw)) < 1 && std::fabs(dst.h - static_cast<float>(th)) < 1) {
    // A 200 by 40 texture placed at x = 12.6 with a width of 200.3 is copied at 13 with its own
    // 200.
    dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tw), static_cast<float>(th)};
  }
  // A texture keeps its colour and alpha modulation between draws, so both are set each time, even
  // for plain white.
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  if (degrees == 0) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  } else {
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
  }
}

namespace {

// Reads the first vertex unasked, so n must be at least 1; the callers check this.
SDL_FRect BoxOf(const SDL_Vertex* v, std::size_t n) {
  float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
  for (std::size_t i = 1; i < n; ++i) {
    x0 = std::min(x0, v[i].position.x);
    x1 = std::max(x1, v[i].position.x);
    y0 = std::min(y0, v[i].position.y);
    y1 = std::max(y1, v[i].position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_FRect Union(const SDL_FRect& a, const SDL_FRect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

}  // namespace

void Painter::BeginCapture() {
  // Sends earlier shapes on their normal way, so that only those added after this point reach the
  // layer.
  Flush();
  capturing_ = true;
}

void Painter::EndCapture(const PixelLayer& layer) {
  // Uses the software filler whatever the soft setting is. Until this call Flush does nothing, so
  // each BeginCapture needs its EndCapture or no shapes would be drawn again.
  FillTriangles(layer, verts_, indices_);
  verts_.clear();
  indices_.clear();
  capturing_ = false;
}

// Called once a shape's vertices and indices are complete. It decides whether the shape joins the
// soft batch or the batch is drawn first. It may renumber both lists, so positions taken before it
// are void afterwards.
void Painter::ShapeAdded(std::size_t firstVertex, std::size_t firstIndex) {
  if (!soft_ || capturing_ || firstVertex >= verts_.size()) return;
  const SDL_FRect shape = BoxOf(verts_.data() + firstVertex, verts_.size() - firstVertex);
  if (firstVertex == 0) {
    batchBox_ = shape;
    return;
  }
  const SDL_FRect both = Union(batchBox_, shape);
  // A layer is cleared, uploaded and blended over its whole box: keep boxes
  // from spanning the gaps between far-apart shapes.
  constexpr float kSlack = 128 * 128;
  // Two 100 by 100 boxes allow 2 * 20000 + 16384 = 56384. With a gap of 100 their union is 30000
  // and they merge; with a gap of 1000 it is 120000 and the batch is split.
  if (both.w * both.h <= 2 * (batchBox_.w * batchBox_.h + shape.w * shape.h) + kSlack) {
    batchBox_ = both;
    return;
  }
  // The older shapes are drawn first, which keeps the layering, and the new one moves to the front
  // of the lists as the start of the next batch.
  FlushSoft(firstVertex, firstIndex);
  verts_.erase(verts_.begin(), verts_.begin() + static_cast<std::ptrdiff_t>(firstVertex));
  indices_.erase(indices_.begin(), indices_.begin() + static_cast<std::ptrdiff_t>(firstIndex));
  // Indices count from the start of verts_: with 300 vertices removed, 305 becomes 5.
  for (int& i : indices_) i -= static_cast<int>(firstVertex);
  batchBox_ = shape;
}

// Fills the first triangles of the lists into a cleared layer and copies it over. It leaves the
// lists alone; the callers remove what was drawn.
void Painter::FlushSoft(std::size_t vertexCount, std::size_t indexCount) {
  if (vertexCount == 0 || indexCount == 0) return;
  // The layer's box in whole output pixels, inside the output and its clip.
  const SDL_FRect box = BoxOf(verts_.data(), vertexCount);
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) return;
  SDL_Rect bounds{0, 0, ow, oh};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return;
  }
  // Two extra pixels make up for rounding both start and size down: 10.6 with a width of 5.7 ends
  // at 16.3, and 10 + 5 + 2 = 17 covers it.
  const SDL_Rect want{static_cast<int>(std::floor(std::max(box.x, -1e6f))),
                      static_cast<int>(std::floor(std::max(box.y, -1e6f))), static_cast<int>(std::min(box.w, 1e6f)) + 2,
                      static_cast<int>(std::min(box.h, 1e6f)) + 2};
  SDL_Rect area;
  if (!SDL_IntersectRect(&want, &bounds, &area)) return;
  // Clears the whole layer to transparent, so pixels without a shape leave the target as it is.
  layer_.assign(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h), 0);
  const PixelLayer layer{layer_.data(), area.w, area.h, area.w, area.x, area.y};
  FillTriangles(layer, std::span(verts_.data(), vertexCount), std::span(indices_.data(), indexCount));
  if (area.w > layerTextureW_ || area.h > layerTextureH_) {
    if (layerTexture_) SDL_DestroyTexture(layerTexture_);
    // Grown in steps so a batch a little larger than the last one reuses it.
    layerTextureW_ = std::max(layerTextureW_, (area.w + 127) / 128 * 128);
    // Rounds up to a multiple of 128, so 130 becomes 256. The max keeps a side that was already
    // large enough from shrinking.
    layerTextureH_ = std::max(layerTextureH_, (area.h + 127) / 128 * 128);
    layerTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, layerTextureW_,
                                      layerTextureH_);
    if (!layerTexture_) {
      // Forgetting the size makes the next batch try to create the texture again; this batch is
      // not drawn.
      layerTextureW_ = layerTextureH_ = 0;
      return;
    }
    SDL_SetTextureBlendMode(layerTexture_, SDL_BLENDMODE_BLEND);
  }
  // Only the corner just filled is uploaded and copied. The rest of the larger texture may still
  // hold an older batch.
  const SDL_Rect source{0, 0, area.w, area.h};
  SDL_UpdateTexture(layerTexture_, &source, layer_.data(), area.w * 4);
  SDL_RenderCopy(renderer_, layerTexture_, &source, &area);
}

// Must be called after the last shape of a frame and before any direct drawing on the renderer.
// With nothing gathered it costs nothing.
void Painter::Flush() {
  if (capturing_) return;
  if (indices_.empty()) {
    verts_.clear();
    return;
  }
  if (soft_) {
    FlushSoft(verts_.size(), indices_.size());
  } else {
    SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
  }
  verts_.clear();
  indices_.clear();
}

// Counts the triangles added since the last call, whether or not they have been drawn yet.
int Painter::TakeTriangleCount() {
  int n = triangles_;
  triangles_ = 0;
  return n;
}

}  // namespace client
