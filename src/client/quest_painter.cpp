/*
 * Paints the quest map's pieces from simple shapes, in logical coordinates around a given centre
 * with y growing downward. Nothing is remembered between calls: what moves is worked out from the
 * clock passed in, so the still pieces can be painted once into a cache. For a node, IconFromState
 * reads a state name into a kind and a glow flag, NodeGlow lays the halo, and NodeDisc picks the
 * colours for Disc, which KeyIcon shares. NodeDiscBounds and EdgeBounds must grow with the shapes
 * they enclose, since the caller caches just that rectangle.
 */
#include "client/quest_painter.h"

#include <cmath>

namespace client::quest_look {
namespace {

constexpr float kPi = 3.14159265f;

// Turns the clock into a smooth 0 to 1 wave, starting at 0.5. With a period of 1.6, clock 0.4 is a
// quarter turn and gives 1. The period must not be zero.
float Pulse(double clock, double period) {
  return 0.5f + 0.5f * static_cast<float>(std::sin(clock * 2 * kPi / period));
}

SDL_Color Darken(SDL_Color c) { return Mix(c, Rgba(0, 0, 0, c.a), 0.35f); }

bool Has(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Two crossed blades, the mark of a fight.
void Blades(Painter& p, float x, float y, float s, SDL_Color c) {
  p.Line({x - s, y + s}, {x + s, y - s}, s * 0.22f, c);
  p.Line({x + s, y + s}, {x - s, y - s}, s * 0.22f, c);
  // Short guards, each crossing its blade at a right angle near the lower end.
  p.Line({x - s * 0.55f, y + s * 0.1f}, {x - s * 0.1f, y + s * 0.55f}, s * 0.18f, c);
  p.Line({x + s * 0.55f, y + s * 0.1f}, {x + s * 0.1f, y + s * 0.55f}, s * 0.18f, c);
}

// A camp: a tent over a small fire.
void Camp(Painter& p, float x, float y, float s, SDL_Color c) {
  p.Convex({{x - s, y + s * 0.7f}, {x, y - s * 0.9f}, {x + s, y + s * 0.7f}}, c);
  // The opening and the fire have fixed colours, so an unlit node dims just the tent's cloth.
  p.Convex({{x - s * 0.25f, y + s * 0.7f}, {x, y - s * 0.05f}, {x + s * 0.25f, y + s * 0.7f}}, Rgba(60, 40, 20, 230));
  p.Circle(x, y + s * 0.55f, s * 0.16f, Rgba(255, 170, 60));
}

}  // namespace

// Matches parts of the name, case-sensitively: "MajorGlow" gives a glowing kMajor. Rest is tested
// last and wins over Major; an empty or unknown name stays an unlit kMinor.
NodeIcon IconFromState(std::string_view state) {
  NodeIcon icon;
  if (Has(state, "Major")) icon.kind = NodeIcon::Kind::kMajor;
  if (Has(state, "Rest")) icon.kind = NodeIcon::Kind::kRest;
  icon.glowing = Has(state, "Glow");
  return icon;
}

void MapGround(Painter& p, float x, float y, float w, float h, platform::Color tint) {
  const float l = x - w / 2, t = y - h / 2;
  p.RectGradient(l, t, w, h, Tint(Rgba(226, 204, 160), tint), Tint(Rgba(196, 168, 120), tint));
  // Hills, woods and water drawn faintly, so the paths and icons stand out.
  for (int i = 0; i < 7; ++i) {
    const float hx = l + 320 + 150.f * static_cast<float>(i), hy = t + 110 + 90.f * static_cast<float>(i % 3);
    p.Ellipse(hx, hy + 300, 120, 40, Rgba(170, 150, 100, 70));
  }
  for (int i = 0; i < 18; ++i) {
    // Stepping by 7 modulo 17 scatters the trees. Trees 0 and 17 share column 0, but i % 4 puts
    // them 22 apart in height.
    const float tx = l + 330 + 53.f * static_cast<float>((i * 7) % 17), ty = t + 640 - 22.f * static_cast<float>(i % 4);
    p.Convex({{tx - 12, ty}, {tx, ty - 30}, {tx + 12, ty}}, Rgba(110, 130, 80, 90));
  }
  p.Ellipse(l + w - 120, t + 90, 90, 36, Rgba(120, 160, 180, 90));
  // A dark frame keeps the map apart from the stat panel.
  p.Rect(l, t, w, 10, Rgba(90, 62, 40));
  p.Rect(l, t + h - 10, w, 10, Rgba(90, 62, 40));
  p.Rect(l + 286, t, 6, h, Rgba(120, 90, 60, 160));
}

void Edge(Painter& p, float x, float y, float w, float h, float degrees) {
  // The centre is the path's midpoint, so (dx, dy) is half its length, turned by the angle.
  const float a = degrees * kPi / 180;
  const float dx = std::cos(a) * w / 2, dy = std::sin(a) * w / 2;
  p.Line({x - dx, y - dy}, {x + dx, y + dy}, h + 4, Rgba(120, 86, 52, 120));
  // A dashed trail along the path.
  const int dashes = std::max(1, static_cast<int>(w / 22));
  for (int i = 0; i < dashes; ++i) {
    // Each dash inks 0.2 to 0.7 of its slot. A path 110 long has five slots of 22, and its first
    // dash covers 0.04 to 0.14 of the length. At least one slot keeps the division from being by
    // zero on short paths.
    const float f0 = (static_cast<float>(i) + 0.2f) / static_cast<float>(dashes);
    const float f1 = (static_cast<float>(i) + 0.7f) / static_cast<float>(dashes);
    p.Line({x - dx + 2 * dx * f0, y - dy + 2 * dy * f0}, {x - dx + 2 * dx * f1, y - dy + 2 * dy * f1}, h * 0.45f,
           Rgba(92, 60, 34));
  }
}

namespace {

SDL_Color FillOf(NodeIcon::Kind kind) {
  switch (kind) {
    case NodeIcon::Kind::kMajor:
      return Rgba(96, 24, 40);
    case NodeIcon::Kind::kRest:
      return Rgba(52, 128, 78);
    default:
      return Rgba(186, 60, 48);
  }
}

// The disc of a node with its kind's mark, and the boss's crown.
void Disc(Painter& p, float x, float y, float r, NodeIcon::Kind kind, bool boss, SDL_Color fill, SDL_Color mark) {
  // Painted back to front: the shadow, an outline 3 wider than the fill, the fill, then a faint
  // highlight.
  p.Circle(x + 3, y + 5, r, Rgba(0, 0, 0, 70));
  p.Circle(x, y, r + 3, Rgba(60, 40, 26));
  p.Circle(x, y, r, fill);
  p.Circle(x - r * 0.25f, y - r * 0.3f, r * 0.45f, Rgba(255, 255, 255, 30));
  switch (kind) {
    case NodeIcon::Kind::kMinor:
      p.Line({x - r * 0.5f, y + r * 0.5f}, {x + r * 0.5f, y - r * 0.5f}, r * 0.16f, mark);
      p.Line({x - r * 0.45f, y + r * 0.05f}, {x - r * 0.05f, y + r * 0.45f}, r * 0.14f, mark);
      break;
    case NodeIcon::Kind::kMajor:
      Blades(p, x, y, r * 0.5f, mark);
      break;
    case NodeIcon::Kind::kRest:
      Camp(p, x, y, r * 0.55f, mark);
      break;
  }
  if (boss) {
    // A crown of spikes over the boss.
    for (int i = -1; i <= 1; ++i) {
      // Spikes stand at -0.5r, 0 and 0.5r, with tips 1.45r above the centre; NodeDiscBounds allows
      // 1.5r and 2 more.
      const float sx = x + static_cast<float>(i) * r * 0.5f;
      p.Convex({{sx - r * 0.2f, y - r * 0.95f}, {sx, y - r * 1.45f}, {sx + r * 0.2f, y - r * 0.95f}},
               Rgba(232, 190, 96));
    }
  }
}

}  // namespace

void Node(Painter& p, float x, float y, float size, const NodeIcon& icon, bool boss, double clock) {
  if (icon.glowing) NodeGlow(p, x, y, size, clock);
  NodeDisc(p, x, y, size, icon, boss);
}

void NodeGlow(Painter& p, float x, float y, float size, double clock) {
  const float r = size / 2;
  const float pulse = Pulse(clock, 1.1);
  // The halo swells from r + 16 to r + 21, beyond NodeDiscBounds, so it can't go into the disc's
  // cached picture.
  p.Circle(x, y, r + 16 + 5 * pulse, Rgba(255, 214, 90, static_cast<int>(60 + 60 * pulse)));
  p.Ring(x, y, r + 9, 5, Rgba(255, 220, 110, 235));
}

void NodeDisc(Painter& p, float x, float y, float size, const NodeIcon& icon, bool boss) {
  SDL_Color fill = FillOf(icon.kind), mark = Rgba(250, 238, 220);
  // Without the glow, both colours are pulled toward grey.
  if (!icon.glowing) {
    fill = Mix(fill, Rgba(120, 110, 100), 0.45f);
    mark = Mix(mark, Rgba(170, 160, 150), 0.4f);
  }
  Disc(p, x, y, size / 2, icon.kind, boss, fill, mark);
}

// For size 80 this spans 44 left, 48 right, 62 above and 50 below the centre; the shadow reaches
// 43 right and 45 down.
SDL_FRect NodeDiscBounds(float x, float y, float size) {
  const float r = size / 2;
  // The outline, the shadow below and right, the boss's crown above.
  return {x - r - 4, y - r * 1.5f - 2, 2 * r + 12, r * 2.5f + 12};
}

SDL_FRect EdgeBounds(float x, float y, float w, float h, float degrees) {
  const float a = degrees * kPi / 180;
  // Absolute values keep the extents positive at any angle. With w = 200, h = 10 at 90 degrees, ex
  // is about 9 and ey 109. The trail's half thickness is h / 2 + 2, which leaves 2 to spare.
  const float ex = std::fabs(std::cos(a)) * w / 2 + h / 2 + 4, ey = std::fabs(std::sin(a)) * w / 2 + h / 2 + 4;
  return {x - ex, y - ey, 2 * ex, 2 * ey};
}

void KeyIcon(Painter& p, float x, float y, float size, NodeIcon::Kind kind, bool boss) {
  // The crown stands above the disc: a boss's key is drawn a little lower and smaller.
  const float r = boss ? size * 0.4f : size / 2;
  // A boss key of size 80 gets r = 32 and moves down 9.6, so its crown ends 36.8 above the centre,
  // within the icon's half size of 40.
  Disc(p, x, boss ? y + r * 0.3f : y, r, kind, boss, FillOf(kind), Rgba(250, 238, 220));
}

void StartingPoint(Painter& p, float x, float y, float size) {
  const float s = size / 2;
  p.Ellipse(x, y + s * 0.8f, s, s * 0.3f, Rgba(0, 0, 0, 60));
  // A small gate: two posts and two beams.
  p.Rect(x - s * 0.7f, y - s * 0.6f, s * 0.18f, s * 1.4f, Rgba(170, 40, 34));
  // Starts at 0.52 because the post is 0.18 wide: its outer edge at 0.7 mirrors the left post.
  p.Rect(x + s * 0.52f, y - s * 0.6f, s * 0.18f, s * 1.4f, Rgba(170, 40, 34));
  p.Rect(x - s * 0.95f, y - s * 0.85f, s * 1.9f, s * 0.22f, Rgba(140, 30, 28));
  p.Rect(x - s * 0.75f, y - s * 0.45f, s * 1.5f, s * 0.14f, Rgba(170, 40, 34));
}

void Token(Painter& p, float x, float y, float size, double clock) {
  const float r = size / 2;
  const float bob = 3 * Pulse(clock, 1.6);
  // The shadow ignores the bob, so the token seems to lift off the ground by up to 3.
  p.Ellipse(x, y + r * 0.9f, r * 0.9f, r * 0.3f, Rgba(0, 0, 0, 90));
  p.Circle(x, y - bob, r, Rgba(30, 44, 90));
  p.Circle(x, y - bob, r * 0.78f, Rgba(70, 120, 210));
  p.Circle(x, y - r * 0.2f - bob, r * 0.32f, Rgba(250, 236, 210));
  p.Ring(x, y - bob, r + 3, 3, Rgba(255, 255, 255, 220));
}

void CritButton(Painter& p, float x, float y, float w, float h, double clock, bool pressed) {
  const float pulse = Pulse(clock, 0.35);
  // The halo reaches 8 to 14 past the button. A press holds it at 8, while its opacity keeps
  // pulsing.
  const float grow = pressed ? 0 : 6 * pulse;
  p.RoundRect(x - w / 2 - grow - 8, y - h / 2 - grow - 8, w + 2 * grow + 16, h + 2 * grow + 16, 30,
              Rgba(255, 220, 80, static_cast<int>(80 + 90 * pulse)));
  p.RoundRectGradient(x - w / 2, y - h / 2, w, h, 24, Rgba(255, 214, 70), Rgba(214, 110, 20));
  p.RoundRect(x - w / 2 + 8, y - h / 2 + 6, w - 16, h * 0.35f, 16, Rgba(255, 255, 255, 60));
}

void Banner(Painter& p, float x, float y, float w, float h, platform::Color tint) {
  const SDL_Color ribbon = Tint(Rgba(120, 24, 28, 235), tint);
  // The ribbon's ends fold back behind it.
  p.Rect(x - w / 2 - 36, y - h / 2 + 12, 40, h, Darken(ribbon));
  // Of the 40 width, 4 lies under the ribbon and 36 shows. The ends also hang 12 below it, and the
  // caller's cached rectangle must cover both.
  p.Rect(x + w / 2 - 4, y - h / 2 + 12, 40, h, Darken(ribbon));
  p.Rect(x - w / 2, y - h / 2, w, h, ribbon);
  p.Rect(x - w / 2, y - h / 2 + 6, w, 4, Rgba(232, 190, 96));
  // Starting 10 above the bottom edge leaves the 4-thick stripe the same margin of 6 as the top
  // one.
  p.Rect(x - w / 2, y + h / 2 - 10, w, 4, Rgba(232, 190, 96));
}

}  // namespace client::quest_look
