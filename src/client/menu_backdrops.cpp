// The menus' backdrops (declared in backdrop_scenes.h).
#include <algorithm>
#include <cmath>

#include "client/backdrop_scenes.h"

namespace client::backdrops {
namespace {

// Draws a ridge of five overlapping peaks spread from the left edge to the right one, then fills
// the ground below them. The seed offsets 20 and 40 exceed the peak count, so position, width and
// height never hash the same number within a ridge.
void Mountains(Painter& p, float w, float h, float base, float height, SDL_Color c, int seed) {
  const int peaks = 5;
  for (int i = 0; i < peaks; ++i) {
    const float cx = w * (i + 0.3f * Hash01(seed + i)) / (peaks - 1);
    const float half = w * (0.16f + 0.1f * Hash01(seed + i + 20));
    const float top = base - height * (0.55f + 0.45f * Hash01(seed + i + 40));
    // Convex needs the shoulders above the straight line from foot to peak. For a peak of 0.55
    // height the left shoulder is at 0.5, while that line passes at about 0.47.
    p.Convex({{cx - half, base},
              {cx - half * 0.15f, top + height * 0.05f},
              {cx, top},
              {cx + half * 0.2f, top + height * 0.07f},
              {cx + half, base}},
             c);
  }
  // Starts one unit above the base line, so the ground overlaps the feet of the peaks and no seam
  // shows.
  p.Rect(0, base - 1, w, h - base + 1, c);
}

// Draws a limb, then two smaller ones growing from it, each 0.45 as long and 0.6 as wide, until
// depth reaches 0. Depth 2 gives 1 + 2 + 4 = 7 limbs. The last ones return before the blossoms and
// stay bare.
void Branch(Painter& p, Pt from, Pt to, float width, int depth, int seed) {
  p.Capsule(from, to, width, width * 0.7f, Rgba(40, 22, 24));
  if (depth == 0) return;
  const float dx = to.x - from.x, dy = to.y - from.y;
  for (int k = 0; k < 2; ++k) {
    const float t = 0.45f + 0.35f * k;
    const Pt at{from.x + dx * t, from.y + dy * t};
    // The two side limbs bend to opposite sides, by about -0.6 and 0.7 radians; the hash only
    // varies the angle a little.
    const float bend = (k ? 0.7f : -0.6f) + 0.3f * (Hash01(seed + k) - 0.5f);
    const float cs = std::cos(bend), sn = std::sin(bend);
    const Pt end{at.x + (dx * cs - dy * sn) * 0.45f, at.y + (dx * sn + dy * cs) * 0.45f};
    // Each child gets a seed of its own: 5 leads to 16 and 17, and 16 to 49 and 50.
    Branch(p, at, end, width * 0.6f, depth - 1, seed * 3 + k + 1);
  }
  // Blossoms along the twig.
  for (int i = 0; i < 4 + depth; ++i) {
    const float t = Hash01(seed * 7 + i);
    const Pt at{from.x + dx * t + (Hash01(seed + i + 9) - 0.5f) * 18,
                from.y + dy * t + (Hash01(seed + i + 13) - 0.5f) * 18};
    const float r = 5 + 5 * Hash01(seed + i + 17);
    // Halo, petals and centre go from large to small, since each covers the middle of the one
    // before.
    p.Circle(at.x, at.y, r * 1.6f, Rgba(255, 190, 210, 60));
    p.Circle(at.x, at.y, r, Rgba(250, 176, 198));
    p.Circle(at.x, at.y, r * 0.35f, Rgba(200, 60, 100));
  }
}

}  // namespace

// Paints from back to front, so the order of the calls is the depth of the picture: sky, sun,
// ridges, gate, branch and the dark lower edge.
void MenuStill(Painter& p, float w, float h) {
  p.RectGradient(0, 0, w, h * 0.45f, Rgba(34, 22, 58), Rgba(150, 50, 70));
  // Begins with the colour the upper gradient ends in and ends with that of the flat fill below,
  // so the joins do not show.
  p.RectGradient(0, h * 0.45f, w, h * 0.3f, Rgba(150, 50, 70), Rgba(236, 120, 70));
  p.Rect(0, h * 0.75f, w, h * 0.25f, Rgba(236, 120, 70));
  // A low sun behind the ridges.
  p.Circle(w * 0.72f, h * 0.62f, h * 0.3f, Rgba(255, 170, 90, 40));
  p.Circle(w * 0.72f, h * 0.62f, h * 0.2f, Rgba(255, 196, 120, 80));
  p.Circle(w * 0.72f, h * 0.62f, h * 0.14f, Rgba(255, 224, 160));
  // Bands across the sun's disc, each as wide as the disc at its height.
  const float sunX = w * 0.72f, sunY = h * 0.62f, sunR = h * 0.14f, band = h * 0.008f;
  for (int i = 0; i < 4; ++i) {
    // dy is the distance from the sun's centre to the band's farther edge, which keeps the band's
    // corners inside the disc. With h = 720 the last band has dy = 56.2 and sunR = 100.8, so half
    // is about 83.7.
    const float y = h * (0.6f + 0.03f * i), dy = std::max(std::fabs(y - sunY), std::fabs(y + band - sunY));
    // Keeps the square root below from a negative number if the bands are ever moved off the disc.
    if (dy >= sunR) continue;
    const float half = std::sqrt(sunR * sunR - dy * dy);
    p.Rect(sunX - half, y, 2 * half, band, Rgba(236, 130, 80, 160));
  }
  // Each nearer ridge is lower, flatter and darker than the one it partly covers.
  Mountains(p, w, h, h * 0.78f, h * 0.32f, Rgba(110, 40, 70), 1);
  Mountains(p, w, h, h * 0.86f, h * 0.22f, Rgba(66, 24, 48), 11);
  Mountains(p, w, h, h * 0.95f, h * 0.12f, Rgba(30, 12, 26), 31);
  // A torii on the far ridge.
  const float tx = w * 0.86f, ty = h * 0.74f, ts = h * 0.06f;
  p.Rect(tx - ts * 0.8f, ty - ts, ts * 0.14f, ts, Rgba(40, 14, 24));
  p.Rect(tx + ts * 0.66f, ty - ts, ts * 0.14f, ts, Rgba(40, 14, 24));
  p.Rect(tx - ts * 1.1f, ty - ts * 1.1f, ts * 2.2f, ts * 0.16f, Rgba(40, 14, 24));
  p.Rect(tx - ts * 0.9f, ty - ts * 0.8f, ts * 1.8f, ts * 0.1f, Rgba(40, 14, 24));
  // The blossom branch reaches in from the top right corner, above the
  // screens' titles.
  Branch(p, {w + 10, h * 0.06f}, {w * 0.7f, h * 0.01f}, 11, 2, 5);
  // A soft vignette towards the corners.
  p.RectGradient(0, h * 0.8f, w, h * 0.2f, Rgba(10, 4, 10, 0), Rgba(10, 4, 10, 160));
}

void SplashStill(Painter& p, float w, float h) {
  p.RectGradient(0, 0, w, h, Rgba(246, 238, 220), Rgba(226, 214, 190));
  for (int i = 0; i < 40; ++i) {
    // Steps of 40 between the hash inputs match the count of spots, so no input is used twice. At
    // alpha 10 a single spot hardly shows; overlaps make the mottling.
    p.Circle(w * Hash01(i + 900), h * Hash01(i + 940), 20 + 60 * Hash01(i + 980), Rgba(180, 160, 130, 10));
  }
  p.Circle(w * 0.5f, h * 0.44f, h * 0.26f, Rgba(196, 30, 40));
  // Ink mountains and a brush stroke.
  p.Convex({{0, h * 0.82f}, {w * 0.18f, h * 0.58f}, {w * 0.3f, h * 0.7f}, {w * 0.42f, h * 0.82f}},
           Rgba(40, 36, 40, 200));
  p.Convex({{w * 0.55f, h * 0.82f}, {w * 0.78f, h * 0.55f}, {w, h * 0.72f}, {w, h * 0.82f}}, Rgba(40, 36, 40, 170));
  p.Convex({{w * 0.25f, h * 0.82f}, {w * 0.5f, h * 0.64f}, {w * 0.7f, h * 0.82f}}, Rgba(30, 26, 30, 230));
  p.Rect(0, h * 0.82f, w, h * 0.18f, Rgba(30, 26, 30, 230));
  p.Convex({{w * 0.2f, h * 0.9f}, {w * 0.8f, h * 0.87f}, {w * 0.82f, h * 0.885f}, {w * 0.22f, h * 0.915f}},
           Rgba(196, 30, 40, 200));
}

void RulesStill(Painter& p, float w, float h) {
  p.RectGradient(0, 0, w, h, Rgba(58, 34, 26), Rgba(34, 20, 16));
  // A hanging scroll filling most of the screen.
  const float x0 = w * 0.04f, x1 = w * 0.96f, y0 = h * 0.05f, y1 = h * 0.95f;
  // The shadow goes first and is shifted right and down, so the scroll leaves only its right and
  // lower rims in view.
  p.Rect(x0 + 8, y0 + 10, x1 - x0, y1 - y0, Rgba(0, 0, 0, 80));
  p.RectGradient(x0, y0, x1 - x0, y1 - y0, Rgba(244, 232, 204), Rgba(226, 208, 172));
  for (int i = 0; i < 30; ++i) {
    p.Circle(x0 + (x1 - x0) * Hash01(i + 1200), y0 + (y1 - y0) * Hash01(i + 1240), 30 + 50 * Hash01(i + 1280),
             Rgba(170, 140, 100, 10));
  }
  p.Rect(x0, y0, x1 - x0, 10, Rgba(140, 40, 36));
  p.Rect(x0, y1 - 10, x1 - x0, 10, Rgba(140, 40, 36));
  p.RoundRect(x0 - 16, y0 - 14, 20, y1 - y0 + 28, 8, Rgba(70, 40, 24));
  p.RoundRect(x1 - 4, y0 - 14, 20, y1 - y0 + 28, 8, Rgba(70, 40, 24));
}

// Keeps no state: a petal's place comes from the clock and its index alone, so frames may be
// skipped or drawn twice.
void PetalsLive(Painter& p, float w, float h, double clock) {
  for (int i = 0; i < 12; ++i) {
    const float speed = 0.04f + 0.03f * Hash01(i + 70);
    // The fraction of the fall done, wrapped at 1. It stays a double until after the wrap, so a
    // long-running clock does not make the motion jerky. A speed of 0.04, a clock of 30 and an
    // offset of 0.5 give 1.7, hence 0.7.
    const float t = static_cast<float>(std::fmod(clock * speed + Hash01(i + 80), 1.0));
    const float x = w * (Hash01(i + 90) * 1.2f - 0.1f) + t * w * 0.25f + std::sin(t * 14 + i) * 20;
    // Runs from 0.05 h above the screen to 0.05 h below it, so the jump back to the top happens
    // out of sight.
    const float y = t * h * 1.1f - h * 0.05f;
    const float s = 4 + 3 * Hash01(i + 100);
    const float a = t * 12 + i;
    p.Convex({{x + std::cos(a) * s, y + std::sin(a) * s},
              {x + std::cos(a + 2.2f) * s * 0.6f, y + std::sin(a + 2.2f) * s * 0.6f},
              {x - std::cos(a) * s, y - std::sin(a) * s},
              {x + std::cos(a - 2.2f) * s * 0.6f, y + std::sin(a - 2.2f) * s * 0.6f}},
             Rgba(255, 196, 214, 220));
  }
}

}  // namespace client::backdrops
