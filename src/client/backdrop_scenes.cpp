/*
 * Paints the backdrops out of simple shapes from back to front, so the order of the calls decides
 * what covers what. Positions are mostly fractions of w and h, which lets a scene fit frames of
 * different sizes; a few line widths are fixed in logical units. The still functions take their
 * variety from Hash01() on fixed numbers, so a repaint gives the same picture as the one
 * BackdropPainter cached. The live functions keep no state: they work out each position from the
 * clock and an index, and must agree with the layout of the still scene beneath them.
 */
#include "client/backdrop_scenes.h"

#include <cmath>
#include <cstdint>

namespace client::backdrops {
namespace {

constexpr float kPi = 3.14159265f;

// The index wraps, so 10 picks entry 2 of eight colours. The list must not be empty, since its
// size is the divisor.
SDL_Color Pick(int n, std::initializer_list<SDL_Color> colors) {
  return colors.begin()[static_cast<std::size_t>(n) % colors.size()];
}

// x is the middle of the stalk. The width must be above zero: the joint spacing is a multiple of
// it, and a spacing of zero would keep the loop from ever reaching the bottom.
void Bamboo(Painter& p, float x, float top, float bottom, float width, SDL_Color c, SDL_Color node, int seed) {
  p.Rect(x - width / 2, top, width, bottom - top, c);
  p.Rect(x - width / 2 + width * 0.18f, top, width * 0.14f, bottom - top, Mix(c, Rgba(255, 255, 255), 0.18f));
  // Joints lie 7 to 10 widths apart: a width of 10 and a hash of 0.5 give 85. The first one starts
  // a random part of a segment down, so that neighbouring stalks do not line up.
  const float seg = width * (7 + 3 * Hash01(seed));
  for (float y = top + seg * Hash01(seed + 7); y < bottom; y += seg) {
    p.Rect(x - width * 0.6f, y, width * 1.2f, std::max(1.5f, width * 0.12f), node);
  }
}

// A kite from its base at (x, y) to a tip len away, widest at 35% of the length. With len 100 it
// is 36 across there, 18 to each side. The angle is in radians, and since y grows downwards a
// small positive one points right and down.
void Leaf(Painter& p, float x, float y, float len, float angle, SDL_Color c) {
  const float cs = std::cos(angle), sn = std::sin(angle);
  const float wdt = len * 0.18f;
  p.Convex({{x, y},
            {x + cs * len * 0.35f - sn * wdt, y + sn * len * 0.35f + cs * wdt},
            {x + cs * len, y + sn * len},
            {x + cs * len * 0.35f + sn * wdt, y + sn * len * 0.35f - cs * wdt}},
           c);
}

}  // namespace

// Scrambles n into a repeatable value from 0 up to but not including 1. The arithmetic is
// unsigned, so overflow wraps by definition and a negative n is fine. Only 24 bits are kept
// because a float holds them exactly; the largest result is therefore just below 1 and cannot
// round up to it.
float Hash01(int n) {
  std::uint32_t x = static_cast<std::uint32_t>(n) * 2654435761u + 0x9e3779b9u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  x *= 3266489917u;
  x ^= x >> 16;
  return static_cast<float>(x & 0xffffff) / static_cast<float>(0x1000000);
}

// ---- the crowd arena ----
void ArenaStill(Painter& p, float w, float h) {
  p.RectGradient(0, 0, w, h * 0.5f, Rgba(246, 168, 96), Rgba(252, 214, 150));
  p.Circle(w * 0.78f, h * 0.12f, h * 0.07f, Rgba(255, 236, 190, 200));
  // Stands: three tiers of wooden benches full of people.
  const float standsTop = h * 0.14f, wallTop = h * 0.56f;
  p.Rect(0, standsTop, w, wallTop - standsTop, Rgba(98, 56, 34));
  // Rows are painted from the top down, so nearer people cover those behind. Their size grows from
  // 2.2% of the height in the first row to 4% in the last.
  const int rows = 4;
  for (int r = 0; r < rows; ++r) {
    const float rowY = standsTop + (wallTop - standsTop) * (r + 0.5f) / rows;
    const float size = h * (0.022f + 0.006f * r);
    p.Rect(0, rowY + size * 1.2f, w, size * 0.5f, Rgba(70, 38, 24));
    // Smaller people sit closer: at 1280 x 720 the top row gets 35 and the bottom row 19. In a
    // very narrow frame the count is 0 and the loop, with its division by count, is skipped.
    const int count = static_cast<int>(w / (size * 2.3f));
    for (int i = 0; i < count; ++i) {
      // The step of 1000 gives each row its own seeds; the small offsets added below vary one
      // person's traits.
      const int n = r * 1000 + i;
      // Each person strays at most a quarter of a slot from its middle, so the order along the
      // bench holds.
      const float x = (i + 0.5f + (Hash01(n) - 0.5f) * 0.5f) * w / count;
      const float y = rowY + (Hash01(n + 3) - 0.5f) * size * 0.4f;
      const SDL_Color shirt = Pick(static_cast<int>(Hash01(n + 5) * 97),
                                   {Rgba(180, 40, 40), Rgba(40, 70, 140), Rgba(210, 180, 80), Rgba(60, 120, 70),
                                    Rgba(200, 200, 190), Rgba(120, 60, 130), Rgba(60, 60, 70), Rgba(200, 110, 40)});
      const SDL_Color skin = Pick(static_cast<int>(Hash01(n + 9) * 31),
                                  {Rgba(236, 196, 156), Rgba(200, 150, 110), Rgba(160, 110, 80), Rgba(224, 176, 136)});
      // Shirts are mixed with dark brown by 0.1875 in the top row, falling to 0 in the front row,
      // which adds depth.
      p.RoundRect(x - size * 0.8f, y, size * 1.6f, size * 1.3f, size * 0.5f,
                  Mix(shirt, Rgba(60, 30, 20), 0.25f * (rows - 1 - r) / rows));
      p.Circle(x, y - size * 0.25f, size * 0.55f, skin);
      if (Hash01(n + 11) < 0.35f) p.Ellipse(x, y - size * 0.6f, size * 0.62f, size * 0.22f, Rgba(40, 30, 28));
      if (Hash01(n + 13) < 0.12f)
        p.Capsule({x + size * 0.5f, y}, {x + size * 0.9f, y - size * 1.2f}, size * 0.16f, size * 0.14f, skin);
    }
  }
  // Roof beams and hanging banners.
  p.Rect(0, standsTop - h * 0.025f, w, h * 0.03f, Rgba(60, 30, 20));
  // Banners hang at 10%, 30%, 50%, 70% and 90% of the width. Odd ones swap cloth and emblem
  // colours, so the emblem stands out on both kinds.
  for (int i = 0; i < 5; ++i) {
    const float x = w * (0.1f + 0.2f * i);
    const SDL_Color cloth = i % 2 ? Rgba(236, 232, 220) : Rgba(176, 30, 36);
    const SDL_Color mon = i % 2 ? Rgba(176, 30, 36) : Rgba(236, 232, 220);
    p.Rect(x - w * 0.028f, standsTop - h * 0.01f, w * 0.056f, h * 0.2f, cloth);
    // The pointed end starts at 0.19 h below standsTop, exactly where the cloth above stops (-0.01
    // h plus 0.2 h); change both together.
    p.Convex(
        {{x - w * 0.028f, standsTop + h * 0.19f}, {x + w * 0.028f, standsTop + h * 0.19f}, {x, standsTop + h * 0.23f}},
        cloth);
    p.Ring(x, standsTop + h * 0.08f, w * 0.015f, w * 0.006f, mon);
    p.Circle(x, standsTop + h * 0.08f, w * 0.005f, mon);
  }
  // The wall round the floor, with a red rail.
  p.RectGradient(0, wallTop, w, h * 0.08f, Rgba(120, 84, 60), Rgba(86, 58, 40));
  for (int i = 0; i < 16; ++i) p.Rect(w * i / 16.f, wallTop, 2.5f, h * 0.08f, Rgba(70, 44, 30));
  p.Rect(0, wallTop - h * 0.012f, w, h * 0.016f, Rgba(170, 34, 36));
  // The sand floor with its painted ring.
  const float floorTop = wallTop + h * 0.08f;
  p.RectGradient(0, floorTop, w, h - floorTop, Rgba(220, 188, 136), Rgba(196, 156, 104));
  // Lines at 10% to 90% of the floor's depth, leaving out its two edges.
  for (int i = 0; i < 9; ++i) {
    const float y = floorTop + (h - floorTop) * (i + 1) / 10.f;
    p.Rect(0, y, w, 1.5f, Rgba(180, 140, 92, 90));
  }
  p.Ring(w * 0.5f, floorTop + (h - floorTop) * 0.55f, h * 0.28f, h * 0.012f, Rgba(245, 236, 214, 150));
  p.RectGradient(0, floorTop, w, h * 0.05f, Rgba(60, 40, 20, 90), Rgba(60, 40, 20, 0));
}

void ArenaSideStill(Painter& p, float w, float h, bool left) {
  // The stand rises away from the floor: its top edge slopes up to the outside.
  const float inner = left ? w : 0, outer = left ? 0 : w;
  // k runs from 0 at the floor side to 1 at the outside, so one set of shapes serves both stands.
  // With w = 400, k = 0.25 lands at x = 300 on the left stand and at 100 on the right.
  auto at = [&](float k, float y) { return Pt{inner + (outer - inner) * k, y}; };
  p.Convex({at(0, h * 0.22f), at(1, 0), at(1, h), at(0, h)}, Rgba(86, 48, 30));
  const int rows = 5;
  for (int r = 0; r < rows; ++r) {
    const float k = static_cast<float>(r) / rows;
    const float y = h * (0.3f + 0.13f * r);
    const float size = h * (0.028f + 0.004f * r);
    // The bench climbs 0.06 h towards the outside. People are raised by the same slope times kx,
    // 0.03 h at the middle, and so stay on it.
    p.Convex({at(0, y + size * 1.3f), at(1, y + size * 1.3f - h * 0.06f), at(1, y + size * 1.9f - h * 0.06f),
              at(0, y + size * 1.9f)},
             Rgba(62, 34, 22));
    const int count = 7;
    for (int i = 0; i < count; ++i) {
      // The extra 700 gives the right stand other seeds than the left, so the two crowds are not
      // mirror images.
      const int n = 5000 + r * 50 + i + (left ? 0 : 700);
      const float kx = (i + 0.5f + (Hash01(n) - 0.5f) * 0.4f) / count;
      const Pt base = at(kx, y - h * 0.06f * kx);
      const SDL_Color shirt = (Hash01(n + 3) < 0.5f) ? Rgba(170, 40, 44) : Rgba(40, 64, 130);
      const SDL_Color skin = Hash01(n + 5) < 0.5f ? Rgba(232, 190, 150) : Rgba(190, 140, 100);
      p.RoundRect(base.x - size, base.y, size * 2, size * 1.5f, size * 0.6f,
                  Mix(shirt, Rgba(200, 200, 190), Hash01(n + 7) * 0.6f));
      p.Circle(base.x, base.y - size * 0.3f, size * 0.7f, skin);
      if (Hash01(n + 9) < 0.3f)
        p.Capsule({base.x + size * 0.6f, base.y}, {base.x + size * 1.1f, base.y - size * 1.5f}, size * 0.2f,
                  size * 0.18f, skin);
    }
    (void)k;
  }
  // A roof post on the outside and a rail in front.
  p.Rect(left ? 0 : w - w * 0.09f, 0, w * 0.09f, h, Rgba(58, 30, 20));
  p.Rect(left ? w * 0.02f : w - w * 0.07f, 0, w * 0.02f, h, Rgba(90, 52, 32));
  p.Convex({at(0, h * 0.92f), at(1, h * 0.86f), at(1, h), at(0, h)}, Rgba(120, 84, 60));
  p.Convex({at(0, h * 0.9f), at(1, h * 0.84f), at(1, h * 0.865f), at(0, h * 0.925f)}, Rgba(170, 34, 36));
}

void ArenaLive(Painter& p, float w, float h, double clock) {
  // A few fans wave little flags.
  for (int i = 0; i < 6; ++i) {
    const float x = w * (0.08f + 0.165f * i + 0.03f * Hash01(i));
    const float y = h * (0.2f + 0.08f * (i % 3));
    // The index shifts the phase so the fans do not wave in step. One sway takes about 1.26 units
    // of the clock (2 pi / 5).
    const float wave = static_cast<float>(std::sin(clock * 5 + i * 1.7));
    p.Line({x, y + h * 0.05f}, {x + wave * h * 0.01f, y}, 2.5f, Rgba(60, 40, 30));
    // Two corners share the top of the stick's x, so the cloth stays attached while it swings.
    p.Convex({{x + wave * h * 0.01f, y},
              {x + h * 0.05f, y + h * 0.008f + wave * h * 0.006f},
              {x + wave * h * 0.01f, y + h * 0.026f}},
             i % 2 ? Rgba(230, 40, 40) : Rgba(250, 250, 240));
  }
}

// ---- the dojo ----
void DojoStill(Painter& p, float w, float h) {
  const float floorTop = h * 0.64f;
  p.RectGradient(0, 0, w, floorTop, Rgba(120, 78, 46), Rgba(92, 58, 34));
  // Shoji: paper panels in dark frames.
  const int panels = 8;
  const float top = h * 0.12f, bottom = floorTop - h * 0.03f;
  for (int i = 0; i < panels; ++i) {
    const float x0 = w * i / panels, pw = w / panels;
    // The paper covers 6% to 94% of its panel; the bars below divide that same span into thirds
    // across and fifths down.
    p.RectGradient(x0 + pw * 0.06f, top, pw * 0.88f, bottom - top, Rgba(252, 240, 212), Rgba(236, 216, 176));
    for (int k = 1; k < 3; ++k) p.Rect(x0 + pw * (0.06f + 0.88f * k / 3), top, 2.5f, bottom - top, Rgba(110, 70, 40));
    for (int k = 1; k < 5; ++k)
      p.Rect(x0 + pw * 0.06f, top + (bottom - top) * k / 5, pw * 0.88f, 2.5f, Rgba(110, 70, 40));
  }
  p.Rect(0, 0, w, top, Rgba(62, 38, 24));
  p.Rect(0, top - h * 0.02f, w, h * 0.02f, Rgba(40, 24, 16));
  // Counting up to and including panels gives nine posts for eight panels, closing the right edge
  // as well. The outer two are half outside the frame.
  for (int i = 0; i <= panels; ++i) p.Rect(w * i / panels - w * 0.01f, top, w * 0.02f, bottom - top, Rgba(70, 42, 26));
  // The hanging scroll with a brushed circle.
  const float sx = w * 0.5f, sw = w * 0.1f, sy = top + h * 0.02f, sh = h * 0.36f;
  p.Rect(sx - sw / 2 - 6, sy - 6, sw + 12, 10, Rgba(60, 36, 20));
  p.Rect(sx - sw / 2, sy, sw, sh, Rgba(232, 222, 196));
  p.Rect(sx - sw / 2, sy, sw, sh * 0.08f, Rgba(120, 40, 40));
  p.Rect(sx - sw / 2, sy + sh * 0.92f, sw, sh * 0.08f, Rgba(120, 40, 40));
  p.Ring(sx, sy + sh * 0.48f, sw * 0.3f, sw * 0.07f, Rgba(30, 24, 24), -1.2f, 4.6f);
  p.Circle(sx + sw * 0.12f, sy + sh * 0.8f, sw * 0.05f, Rgba(190, 40, 40));
  // A weapon rack on the right.
  const float rx = w * 0.82f;
  p.Rect(rx - w * 0.06f, h * 0.3f, w * 0.12f, h * 0.02f, Rgba(70, 42, 26));
  p.Rect(rx - w * 0.06f, h * 0.42f, w * 0.12f, h * 0.02f, Rgba(70, 42, 26));
  for (int i = 0; i < 3; ++i) {
    const float x = rx - w * 0.04f + i * w * 0.04f;
    p.Capsule({x, h * 0.22f}, {x + w * 0.008f, h * 0.56f}, 3.f, 3.f, Rgba(150, 104, 60));
  }
  // Polished floor boards running into the room.
  p.RectGradient(0, floorTop, w, h - floorTop, Rgba(184, 124, 70), Rgba(132, 84, 46));
  p.Rect(0, floorTop, w, h * 0.012f, Rgba(70, 42, 26));
  // Seams spread from 4.5% of the width apart at the wall to 11% at the front, which gives the
  // perspective. Twelve to each side reach 54% from the middle at the wall, enough to pass both
  // edges of the frame.
  for (int i = -12; i <= 12; ++i) {
    const float xTop = w * 0.5f + i * w * 0.045f, xBottom = w * 0.5f + i * w * 0.11f;
    p.Line({xTop, floorTop}, {xBottom, h}, 1.8f, Rgba(110, 68, 36, 140));
  }
  p.RectGradient(0, floorTop, w, (h - floorTop) * 0.4f, Rgba(255, 240, 200, 50), Rgba(255, 240, 200, 0));
}

void DojoLive(Painter& p, float w, float h, double clock) {
  for (int i = 0; i < 14; ++i) {
    const float speed = 8 + 10 * Hash01(i + 40);
    // Each mote drifts right at 8 to 18 logical units per unit of the clock and re-enters at the
    // left. With w = 1280, one at 640 moving at 10 wraps after 64. A width of 0 would break the
    // remainder, but Draw() returns early for it.
    const float x = std::fmod(w * Hash01(i) + static_cast<float>(clock) * speed, w);
    const float y = h * (0.2f + 0.5f * Hash01(i + 20)) + 8 * std::sin(static_cast<float>(clock) * 0.7f + i);
    p.Circle(x, y, 1.6f + 1.2f * Hash01(i + 60), Rgba(255, 244, 210, 90));
  }
}

// ---- the bamboo woods ----
void WoodsStill(Painter& p, float w, float h) {
  const float groundTop = h * 0.7f;
  p.RectGradient(0, 0, w, groundTop, Rgba(226, 238, 212), Rgba(176, 206, 160));
  // Depth comes from the order: thin pale stalks first, then haze over them, then thicker and
  // darker stalks in front of the haze.
  for (int i = 0; i < 38; ++i) {
    const float x = w * Hash01(i + 100);
    Bamboo(p, x, 0, groundTop, w * 0.006f, Rgba(170, 196, 150), Rgba(150, 176, 132), i);
  }
  p.RectGradient(0, h * 0.42f, w, groundTop - h * 0.42f, Rgba(240, 246, 236, 0), Rgba(240, 246, 236, 170));
  for (int i = 0; i < 20; ++i) {
    const float x = w * Hash01(i + 200);
    // These stalks run 0.02 h below the ground line, and the ground painted next hides their feet.
    // The seeds start at 50 so that the joints differ from those of the far stalks.
    Bamboo(p, x, 0, groundTop + h * 0.02f, w * 0.011f, Rgba(96, 140, 76), Rgba(70, 110, 56), i + 50);
  }
  // Ground: moss, a trodden path and stones.
  p.RectGradient(0, groundTop, w, h - groundTop, Rgba(96, 128, 64), Rgba(60, 86, 42));
  // The path widens from 28% of the width at the back to 72% at the front. The lighter middle goes
  // from 20% to 52%, leaving a darker border that grows from 4% to 10% on each side.
  p.Convex({{w * 0.36f, groundTop}, {w * 0.64f, groundTop}, {w * 0.86f, h}, {w * 0.14f, h}}, Rgba(150, 130, 92));
  p.Convex({{w * 0.4f, groundTop}, {w * 0.6f, groundTop}, {w * 0.76f, h}, {w * 0.24f, h}}, Rgba(170, 150, 108));
  for (int i = 0; i < 10; ++i) {
    const float x = w * Hash01(i + 300), y = groundTop + (h - groundTop) * Hash01(i + 310);
    p.Ellipse(x, y, w * 0.012f, h * 0.008f, Rgba(120, 120, 110));
  }
  for (int i = 0; i < 60; ++i) {
    const float x = w * Hash01(i + 400), y = groundTop + (h - groundTop) * Hash01(i + 450);
    p.Line({x, y}, {x + 3, y - h * 0.02f}, 2.f, Rgba(120, 160, 80));
  }
  // Near stalks frame the clearing.
  const float nearX[4] = {0.04f, 0.12f, 0.9f, 0.97f};
  for (int i = 0; i < 4; ++i) {
    Bamboo(p, w * nearX[i], 0, h, w * 0.026f, Rgba(58, 104, 48), Rgba(40, 80, 34), i + 90);
    for (int k = 0; k < 5; ++k) {
      const float y = h * (0.08f + 0.12f * k + 0.05f * Hash01(i * 10 + k));
      // The first two entries of nearX stand on the left and the last two on the right; the test
      // on i relies on that order.
      const float side = (i < 2) ? 1.f : -1.f;
      // Leaves point into the clearing and droop. A hash of 0.5 gives 0.5 radians on the left and
      // pi - 0.5, about 2.64, on the right, its mirror image.
      Leaf(p, w * nearX[i], y, w * 0.06f, side > 0 ? 0.35f + 0.3f * Hash01(k) : kPi - 0.35f - 0.3f * Hash01(k),
           Rgba(70, 130, 56));
    }
  }
}

void WoodsLive(Painter& p, float w, float h, double clock) {
  for (int i = 0; i < 8; ++i) {
    // t is the leaf's progress from 0 to 1, after which it starts again at the top. At 0.05 to
    // 0.08 per unit of the clock a fall takes 12.5 to 20 units. The remainder is taken in double,
    // so a large clock value does not make the motion jerky.
    const float t = static_cast<float>(std::fmod(clock * (0.05 + 0.03 * Hash01(i)) + Hash01(i + 9), 1.0));
    const float x = w * Hash01(i + 30) + std::sin(t * 12 + i) * w * 0.03f;
    const float y = h * t * 0.8f;
    Leaf(p, x, y, w * 0.014f, t * 9 + i, Rgba(120, 170, 80, 220));
  }
}

// ---- the docks at night ----
void DocksStill(Painter& p, float w, float h) {
  const float horizon = h * 0.5f, pierTop = h * 0.68f;
  p.RectGradient(0, 0, w, horizon, Rgba(14, 20, 48), Rgba(70, 58, 108));
  for (int i = 0; i < 70; ++i) {
    // Stars keep to the upper 85% of the sky, clear of the horizon.
    p.Circle(w * Hash01(i + 500), horizon * 0.85f * Hash01(i + 570), 0.8f + 1.2f * Hash01(i + 640),
             Rgba(255, 255, 240, static_cast<int>(120 + 120 * Hash01(i + 700))));
  }
  const float mx = w * 0.72f, my = h * 0.17f, mr = h * 0.075f;
  // Two faint discs go under the solid moon, the wider one first, so the glow grows stronger
  // towards it.
  p.Circle(mx, my, mr * 2.2f, Rgba(255, 250, 220, 26));
  p.Circle(mx, my, mr * 1.5f, Rgba(255, 250, 220, 40));
  p.Circle(mx, my, mr, Rgba(250, 244, 218));
  p.Circle(mx - mr * 0.3f, my - mr * 0.2f, mr * 0.18f, Rgba(226, 220, 196));
  // Far shore: hills and a pagoda.
  p.Convex({{0, horizon},
            {0, horizon - h * 0.06f},
            {w * 0.15f, horizon - h * 0.1f},
            {w * 0.3f, horizon - h * 0.04f},
            {w * 0.35f, horizon}},
           Rgba(36, 34, 64));
  p.Convex(
      {{w * 0.25f, horizon}, {w * 0.45f, horizon - h * 0.07f}, {w * 0.7f, horizon - h * 0.03f}, {w * 0.8f, horizon}},
      Rgba(30, 30, 58));
  const float px = w * 0.2f;
  for (int k = 0; k < 4; ++k) {
    // Each tier is 0.045 h high and sits 0.045 h above the last, so the bodies stack without gaps
    // while the half width shrinks from 0.03 w to 0.015 w.
    const float y = horizon - h * (0.1f + 0.045f * k), half = w * (0.03f - 0.005f * k);
    p.Rect(px - half * 0.6f, y, half * 1.2f, h * 0.045f, Rgba(26, 24, 48));
    p.Convex({{px - half * 1.3f, y + h * 0.01f},
              {px + half * 1.3f, y + h * 0.01f},
              {px + half * 0.5f, y - h * 0.012f},
              {px - half * 0.5f, y - h * 0.012f}},
             Rgba(22, 20, 42));
  }
  p.Line({px, horizon - h * 0.3f}, {px, horizon - h * 0.27f}, 2.f, Rgba(22, 20, 42));
  // Water and moored boats.
  p.RectGradient(0, horizon, w, pierTop - horizon, Rgba(28, 44, 82), Rgba(16, 26, 52));
  for (int i = 0; i < 3; ++i) {
    const float bx = w * (0.35f + 0.22f * i), by = horizon + h * (0.05f + 0.02f * i), bl = w * 0.08f;
    p.Convex(
        {{bx - bl / 2, by}, {bx + bl / 2, by}, {bx + bl * 0.38f, by + h * 0.02f}, {bx - bl * 0.4f, by + h * 0.02f}},
        Rgba(16, 16, 30));
    p.Line({bx, by}, {bx, by - h * 0.08f}, 2.f, Rgba(16, 16, 30));
  }
  // The pier: planks, pilings, a rope.
  p.RectGradient(0, pierTop, w, h - pierTop, Rgba(112, 80, 56), Rgba(72, 50, 36));
  for (int i = 0; i < 8; ++i) {
    const float y = pierTop + (h - pierTop) * i / 8.f;
    p.Rect(0, y, w, 2.f, Rgba(50, 34, 24));
    for (int k = 0; k < 5; ++k) {
      // Five joints per plank and a step of 7 keep the seeds of different planks apart, so no two
      // planks share a pattern.
      const float x = w * (Hash01(i * 7 + k + 800));
      p.Rect(x, y, 2.f, (h - pierTop) / 8.f, Rgba(60, 42, 30));
    }
  }
  p.Rect(0, pierTop, w, h * 0.012f, Rgba(150, 112, 78));
  for (int i = 0; i < 7; ++i) {
    const float x = w * (0.05f + 0.15f * i);
    p.RoundRect(x - w * 0.012f, pierTop - h * 0.08f, w * 0.024f, h * 0.11f, w * 0.006f, Rgba(84, 58, 40));
    p.Rect(x - w * 0.012f, pierTop - h * 0.08f, w * 0.024f, h * 0.008f, Rgba(120, 88, 60));
  }
  for (int i = 0; i < 6; ++i) {
    // Six ropes join the seven pilings, using the same 0.05 and 0.15 as the loop above; the two
    // must change together. Two straight lines make the sag, 0.025 h at the middle, or 18 units at
    // h = 720.
    const float x0 = w * (0.05f + 0.15f * i), x1 = x0 + w * 0.15f;
    const Pt a{x0, pierTop - h * 0.065f}, m{(x0 + x1) / 2, pierTop - h * 0.04f}, b{x1, pierTop - h * 0.065f};
    p.Line(a, m, 2.5f, Rgba(180, 160, 120));
    p.Line(m, b, 2.5f, Rgba(180, 160, 120));
  }
  // Lantern posts.
  for (float lx : {0.1f, 0.9f}) {
    // DocksLive() hangs its lanterns from these posts by repeating the 0.1, 0.9 and 0.03
    // fractions, so a post moved here has to be moved there too.
    p.Rect(w * lx - 3, h * 0.36f, 6, pierTop - h * 0.36f, Rgba(50, 34, 24));
    p.Rect(w * lx - 3, h * 0.36f, w * 0.03f * (lx < 0.5f ? 1 : -1) + 3, 5, Rgba(50, 34, 24));
  }
}

void DocksLive(Painter& p, float w, float h, double clock) {
  // The same fractions as in DocksStill(); if they differ, the glints leave the water.
  const float horizon = h * 0.5f, pierTop = h * 0.68f;
  // Moonlight on the water.
  for (int i = 0; i < 10; ++i) {
    const float y = horizon + (pierTop - horizon) * (0.1f + 0.085f * i);
    const float wob = static_cast<float>(std::sin(clock * 1.3 + i * 0.9));
    // Glints lengthen towards the viewer, from 0.03 w to 0.138 w, and each one pulses between 60%
    // and 100% of its length.
    const float len = w * (0.03f + 0.012f * i) * (0.8f + 0.2f * wob);
    // Centred on 0.72 w, the moon's x in DocksStill(), and fading from alpha 110 to 56 towards the
    // pier.
    p.Rect(w * 0.72f - len / 2 + wob * 4, y, len, 2.5f, Rgba(250, 240, 200, 110 - 6 * i));
  }
  // Paper lanterns sway and glow.
  for (int i = 0; i < 2; ++i) {
    const float lx = i == 0 ? w * 0.1f + w * 0.03f : w * 0.9f - w * 0.03f;
    const float swing = static_cast<float>(std::sin(clock * 1.7 + i)) * 0.06f;
    const float ly = h * 0.42f;
    // The product of two sines at unrelated speeds gives an uneven flicker. It stays between 0.7
    // and 1, so the bright core's alpha runs from 161 to 230.
    const float flicker = 0.85f + 0.15f * static_cast<float>(std::sin(clock * 11 + i * 3) * std::sin(clock * 7.3));
    p.Line({lx, h * 0.365f}, {lx + swing * 40, ly - h * 0.03f}, 1.5f, Rgba(30, 20, 14));
    p.Circle(lx + swing * 50, ly, h * 0.09f, Rgba(255, 170, 80, static_cast<int>(40 * flicker)));
    p.Ellipse(lx + swing * 50, ly, h * 0.026f, h * 0.036f, Rgba(236, 90, 40));
    p.Ellipse(lx + swing * 50, ly, h * 0.016f, h * 0.03f, Rgba(255, 190, 110, static_cast<int>(230 * flicker)));
    p.Rect(lx + swing * 50 - h * 0.012f, ly - h * 0.04f, h * 0.024f, h * 0.008f, Rgba(40, 24, 16));
    p.Rect(lx + swing * 50 - h * 0.012f, ly + h * 0.032f, h * 0.024f, h * 0.008f, Rgba(40, 24, 16));
  }
}

// Also the fallback for a look that DrawStill() does not know. The slanted bands have an alpha of
// just 8 out of 255 and barely lift the gradient.
void PlainStill(Painter& p, float w, float h) {
  p.RectGradient(0, 0, w, h, Rgba(34, 30, 44), Rgba(16, 14, 22));
  for (int i = 0; i < 6; ++i) {
    const float y = h * (0.15f + 0.14f * i);
    p.Convex({{0, y}, {w, y - h * 0.05f}, {w, y - h * 0.04f}, {0, y + h * 0.012f}}, Rgba(255, 255, 255, 8));
  }
}

}  // namespace client::backdrops
