/*
 * Draws the interface's panels, controls, effects and ad cards as stacks of simple shapes through
 * Painter. Later calls paint over earlier ones, so the usual order is shadow, rim, gradient body,
 * then gloss and marks. The public drawing functions take a centre, and a size where they need
 * one, in logical units on a 1280 by 720 screen. Chosen decides between the scene's colour and the
 * piece's own. Nothing is remembered between calls: animation comes from the clock, progress or
 * elapsed time passed in, so the caller redraws with new values every frame.
 */
#include "client/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace client::ui {
namespace {

constexpr float kPi = 3.14159265f;

// Opaque white stands for "no colour set"; white with any other alpha is taken as a real choice.
bool IsDefault(platform::Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// The target takes c's alpha, so mixing shifts the colour without making a translucent fill more
// solid.
SDL_Color Lighten(SDL_Color c, float k) { return Mix(c, Rgba(255, 255, 255, c.a), k); }
SDL_Color Darken(SDL_Color c, float k) { return Mix(c, Rgba(0, 0, 0, c.a), k); }

// Angles run clockwise on screen because y grows downward, so pi to 2 pi is the upper half ring.
// The two small rectangles lengthen it into legs, whose ends the body then covers; the keyhole
// goes on last.
void Padlock(Painter& p, float cx, float cy, float s, SDL_Color c) {
  p.Ring(cx, cy - s * 0.35f, s * 0.32f, s * 0.14f, c, kPi, 2 * kPi);
  p.Rect(cx - s * 0.46f, cy - s * 0.36f, s * 0.14f, s * 0.1f, c);
  p.Rect(cx + s * 0.32f, cy - s * 0.36f, s * 0.14f, s * 0.1f, c);
  p.RoundRect(cx - s * 0.55f, cy - s * 0.3f, s * 1.1f, s * 0.85f, s * 0.14f, c);
  p.Circle(cx, cy + s * 0.05f, s * 0.11f, Rgba(40, 40, 48));
  p.Rect(cx - s * 0.04f, cy + s * 0.05f, s * 0.08f, s * 0.25f, Rgba(40, 40, 48));
}

}  // namespace

SDL_Color Chosen(platform::Color scene, SDL_Color own) { return IsDefault(scene) ? own : Sdl(scene); }

void Panel(Painter& p, float x, float y, float w, float h, platform::Color color) {
  const SDL_Color fill = Chosen(color, Rgba(22, 20, 30, 215));
  // Limiting the radius to half of either side keeps the corners of a small panel from
  // overlapping.
  const float r = std::min({18.f, w / 2, h / 2});
  // Shadow and rim take their alpha from the fill, so a translucent panel fades as a whole: the
  // default 215 gives a shadow of 71.
  p.RoundRect(x - w / 2 + 3, y - h / 2 + 6, w, h, r, Rgba(0, 0, 0, fill.a / 3));
  p.RoundRect(x - w / 2 - 2, y - h / 2 - 2, w + 4, h + 4, r + 2, Fade(Rgba(200, 160, 90), fill.a / 255.f * 0.8f));
  p.RoundRectGradient(x - w / 2, y - h / 2, w, h, r, Lighten(fill, 0.08f), Darken(fill, 0.15f));
}

void Bar(Painter& p, float x, float y, float w, float h, platform::Color color) {
  const SDL_Color fill = Chosen(color, Rgba(14, 12, 20, 150));
  // Bars up to 48 high get fully round ends; taller ones keep a radius of 24.
  p.RoundRect(x - w / 2, y - h / 2, w, h, std::min(h / 2, 24.f), fill);
  p.RoundRect(x - w / 2 + 4, y - h / 2 + 4, w - 8, h * 0.35f, std::min(h / 2, 20.f), Rgba(255, 255, 255, 14));
}

// Shared by Button and FocusRing so that the ring follows the button's corners. A height of 60
// gives 16.8, and the cap of 22 takes over from a height of about 79.
float ButtonCornerRadius(float w, float h) { return std::min({h * 0.28f, w / 2, 22.f}); }

namespace {

// The outline of a rounded rectangle, `width` thick, centred on its edge.
void RoundOutline(Painter& p, float l, float t, float r, float b, float rad, float width, SDL_Color colour) {
  // A radius over half the shorter side would make the straight edges below run backwards.
  rad = std::min(rad, std::min(r - l, b - t) / 2);
  p.Line({l + rad, t}, {r - rad, t}, width, colour);
  p.Line({r, t + rad}, {r, b - rad}, width, colour);
  p.Line({r - rad, b}, {l + rad, b}, width, colour);
  p.Line({l, b - rad}, {l, t + rad}, width, colour);
  // One quarter arc for each corner, clockwise from the top left: pi to 1.5 pi points left and up.
  // Each arc ends where the next straight edge begins.
  p.Ring(l + rad, t + rad, rad, width, colour, kPi, 1.5f * kPi);
  p.Ring(r - rad, t + rad, rad, width, colour, 1.5f * kPi, 2 * kPi);
  p.Ring(r - rad, b - rad, rad, width, colour, 0, 0.5f * kPi);
  p.Ring(l + rad, b - rad, rad, width, colour, 0.5f * kPi, kPi);
}

}  // namespace

void FocusRing(Painter& p, float x, float y, float w, float h, float gap) {
  const float l = x - w / 2 - gap, r = x + w / 2 + gap, t = y - h / 2 - gap, b = y + h / 2 + gap;
  // The wide dark stroke goes first and the narrow light one on top, leaving 2 units of dark on
  // each side, so the ring shows against both light and dark surroundings.
  for (const auto& [width, colour] : {std::pair{7.f, Rgba(24, 16, 20, 220)}, {3.f, Rgba(255, 236, 170)}}) {
    // Adding the gap to the radius keeps the ring's corners parallel to the button's.
    RoundOutline(p, l, t, r, b, ButtonCornerRadius(w, h) + gap, width, colour);
  }
}

// Locked wins over the other states for the base colour and ignores the scene's. An unlocked
// button that cannot be used is pulled 70% toward grey, and hover brightens only a button that can
// respond.
void Button(Painter& p, float x, float y, float w, float h, platform::Color color, const ButtonState& s) {
  SDL_Color base = s.locked ? Rgba(88, 90, 100) : Chosen(color, Rgba(182, 40, 38));
  if (!s.interactable && !s.locked) base = Mix(base, Rgba(110, 110, 110), 0.7f);
  if (s.hover && !s.pressed && s.interactable && !s.locked) base = Lighten(base, 0.12f);
  if (s.pressed) base = Darken(base, 0.2f);
  const float r = ButtonCornerRadius(w, h);
  // The face, rim and gloss are placed from top, so a pressed button moves down as one piece.
  const float sink = s.pressed ? 4.f : 0.f;
  const float top = y - h / 2 + sink;
  // The shadow lies 6 below the resting position and is left out while pressed, as if the button
  // had met the surface.
  if (!s.pressed) p.RoundRect(x - w / 2, y - h / 2 + 6, w, h, r, Rgba(0, 0, 0, 90));
  const SDL_Color rim = s.locked ? Rgba(120, 122, 130) : Rgba(232, 190, 96);
  p.RoundRect(x - w / 2 - 2.5f, top - 2.5f, w + 5, h + 5, r + 2.5f, Darken(rim, s.pressed ? 0.25f : 0.f));
  p.RoundRectGradient(x - w / 2, top, w, h, r, Lighten(base, 0.16f), Darken(base, 0.3f));
  // The gloss is narrower than the face, so it gets a smaller radius, but never less than 2.
  p.RoundRect(x - w / 2 + 6, top + 4, w - 12, h * 0.38f, std::max(2.f, r - 4),
              Rgba(255, 255, 255, s.pressed ? 14 : 34));
  if (s.locked) {
    // Diagonal hatching and a padlock make it read as closed.
    for (float k = -h; k < w; k += 22) {
      // k is where a 45-degree stripe would meet the bottom edge; the clamps cut it at the
      // button's sides. With h 60 and k -38, x runs from 0 to 22 and the stripe rises from 22
      // below the top to the top itself.
      const float x0 = std::max(0.f, k), x1 = std::min(w, k + h);
      // Stripes clipped to under 4 units would show as specks at the corners.
      if (x1 - x0 < 4) continue;
      p.Line({x - w / 2 + x0, top + h - (x0 - k)}, {x - w / 2 + x1, top + h - (x1 - k)}, 3, Rgba(0, 0, 0, 26));
    }
    // The padlock hangs on the corner as a badge, clear of the caption.
    const float s = std::min(h * 0.3f, 22.f);
    // Inside this block s is the badge's size and hides the ButtonState parameter. The badge is
    // centred near the top right corner and moves with top when the button sinks.
    const float bx = x + w / 2 - s * 0.4f, by = top + s * 0.2f;
    p.Circle(bx, by, s * 1.05f, Rgba(30, 30, 36));
    p.Circle(bx, by, s * 0.92f, Rgba(232, 190, 96));
    Padlock(p, bx, by + s * 0.12f, s * 0.95f, Rgba(40, 36, 40));
  }
}

// The scene's colour applies only while on; an off toggle is always dark. A height outside 0 to 2
// draws no pips.
void Toggle(Painter& p, float x, float y, float w, float h, platform::Color color, const ButtonState& s, bool on,
            int height) {
  SDL_Color base = on ? Chosen(color, Rgba(196, 40, 40)) : Rgba(44, 40, 52);
  if (s.hover && !s.pressed) base = Lighten(base, 0.12f);
  if (s.pressed) base = Darken(base, 0.2f);
  const float r = std::min({h * 0.24f, w / 2, 18.f});
  const float sink = s.pressed ? 3.f : 0.f;
  const float top = y - h / 2 + sink;
  // The glow reaches 7 units past the face and is drawn first, so that only its edge shows around
  // the rim.
  if (on) p.RoundRect(x - w / 2 - 7, top - 7, w + 14, h + 14, r + 7, Rgba(255, 200, 90, 60));
  p.RoundRect(x - w / 2 - 2.5f, top - 2.5f, w + 5, h + 5, r + 2.5f, on ? Rgba(255, 214, 110) : Rgba(120, 104, 80));
  p.RoundRectGradient(x - w / 2, top, w, h, r, Lighten(base, 0.15f), Darken(base, 0.3f));
  p.RoundRect(x - w / 2 + 5, top + 4, w - 10, h * 0.36f, std::max(2.f, r - 4), Rgba(255, 255, 255, on ? 40 : 16));
  if (height >= 0 && height <= 2) {
    // Three pips down the left edge: which height this choice is.
    for (int i = 0; i < 3; ++i) {
      // The pips sit at 28%, 50% and 72% of the face's height, so height 0 lights the top one.
      const float py = top + h * (0.28f + 0.22f * i);
      const bool mine = i == height;
      p.Circle(x - w / 2 + 13, py, mine ? 5.f : 3.5f, mine ? Rgba(255, 230, 150) : Rgba(255, 255, 255, 60));
    }
  }
}

// The veil covers whatever has been drawn so far, so this comes after the scene and before the
// pop-up's own contents.
void Popup(Painter& p, float x, float y, float w, float h, platform::Color color) {
  const SDL_Color fill = Chosen(color, Rgba(40, 18, 22, 240));
  const float r = std::min({24.f, w / 2, h / 2});
  // The same veil behind every pop-up: what it covers is plainly out of play.
  p.Rect(0, 0, 1280, 720, Rgba(6, 4, 10, 165));
  p.RoundRect(x - w / 2 + 6, y - h / 2 + 12, w, h, r, Rgba(0, 0, 0, 120));
  // The gold reaches 5 units out and the dark red over it 1.5, which leaves a gold band 3.5 wide
  // with a thin dark line inside.
  p.RoundRect(x - w / 2 - 5, y - h / 2 - 5, w + 10, h + 10, r + 5, Rgba(232, 190, 96));
  p.RoundRect(x - w / 2 - 1.5f, y - h / 2 - 1.5f, w + 3, h + 3, r + 1.5f, Rgba(90, 30, 26));
  p.RoundRectGradient(x - w / 2, y - h / 2, w, h, r, Lighten(fill, 0.1f), Darken(fill, 0.2f));
  // Gold corner studs.
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks left or right and i / 2 picks top or bottom: 1 is top right, 2 is
    // bottom left. Studs sit 16 units in from both edges.
    const float cx = x + (i % 2 ? 1 : -1) * (w / 2 - 16), cy = y + (i / 2 ? 1 : -1) * (h / 2 - 16);
    p.Circle(cx, cy, 5, Rgba(232, 190, 96));
  }
}

// The player's own row gets a gold rim and a lighter fill; the faint line along the bottom
// separates rows in either case.
void Row(Painter& p, float x, float y, float w, float h, platform::Color color, bool own) {
  const SDL_Color fill = Chosen(color, Rgba(255, 255, 255, 18));
  const float r = std::min(10.f, h / 2);
  if (own) p.RoundRect(x - w / 2 - 3, y - h / 2 - 3, w + 6, h + 6, r + 3, Rgba(232, 190, 96));
  p.RoundRect(x - w / 2, y - h / 2, w, h, r, own ? Lighten(fill, 0.35f) : fill);
  p.Rect(x - w / 2 + 10, y + h / 2 - 1, w - 20, 1, Rgba(232, 190, 96, 60));
}

void Loading(Painter& p, float x, float y, float w, float h, double clock) {
  // Without a usable size the shade takes the whole screen's size. It is still centred on x and y,
  // whereas the spinner has a fixed place.
  if (w <= 0 || h <= 0) {
    w = 1280;
    h = 720;
  }
  p.Rect(x - w / 2, y - h / 2, w, h, Rgba(6, 6, 10, 225));
  // Reduced to one turn while still a double, so a large clock value does not make the float angle
  // jerky. A full turn takes 2 pi / 5, about 1.26 units of clock.
  const float a = static_cast<float>(std::fmod(clock * 5, 2 * kPi));
  p.Ring(640, 440, 34, 7, Rgba(255, 255, 255, 40));
  // A bright arc of 2 radians, about 115 degrees, runs over the faint full ring.
  p.Ring(640, 440, 34, 7, Rgba(232, 190, 96), a, a + 2.0f);
}

void HitPointMarker(Painter& p, float x, float y, float w, float h, platform::Color color, double clock) {
  const SDL_Color red = Chosen(color, Rgba(214, 34, 44));
  const float s = std::min(w, h) / 2;
  // The negative half of the sine is cut to zero, so the heart swells by up to 4% and then rests
  // for as long before the next beat.
  const float beat = 1 + 0.04f * static_cast<float>(std::max(0.0, std::sin(clock * 6.0)));
  const float k = s * beat;
  // Two circles make the lobes and a downward triangle the point. sc scales the offsets along with
  // the sizes, so a larger copy stays centred and shows as a rim.
  auto heart = [&](float sc, SDL_Color c, float dy) {
    const float r = k * 0.52f * sc;
    p.Circle(x - k * 0.45f * sc, y - k * 0.2f * sc + dy, r, c);
    p.Circle(x + k * 0.45f * sc, y - k * 0.2f * sc + dy, r, c);
    p.Convex({{x - k * 0.96f * sc, y - k * 0.05f * sc + dy},
              {x + k * 0.96f * sc, y - k * 0.05f * sc + dy},
              {x, y + k * 0.92f * sc + dy}},
             c);
  };
  // The dark backing is 12% larger and 2 units lower, so it shows as an outline that is heavier
  // underneath.
  heart(1.12f, Rgba(20, 10, 14, 200), 2);
  heart(1.0f, red, 0);
  p.Ellipse(x - k * 0.45f, y - k * 0.35f, k * 0.2f, k * 0.14f, Rgba(255, 255, 255, 120));
}

// k is the progress of the break; at 0 or below and at 1 or above nothing is drawn.
void BreakingHeart(Painter& p, float x, float y, float w, float h, platform::Color color, float k) {
  if (k <= 0 || k >= 1) return;
  // The fade starts slowly: halfway through, the halves still have 75% of their alpha.
  const SDL_Color red = Fade(Chosen(color, Rgba(214, 34, 44)), 1 - k * k);
  const float s = std::min(w, h) / 2;
  // A flash where the heart was, at the start of the break.
  if (k < 0.3f) p.Circle(x, y, s * (1 + k * 2), Rgba(255, 230, 200, static_cast<int>(160 * (1 - k / 0.3f))));
  for (int side = -1; side <= 1; side += 2) {
    const float sx = static_cast<float>(side);
    // Sideways movement is steady while the drop grows with the square of k, like a fall. With s
    // 20 and k 0.5, a half is 12 units out and 12 down.
    const float dx = sx * s * 1.2f * k, dy = s * 2.4f * k * k;
    // Each half is drawn around the local origin, so it turns about the heart's centre before
    // being moved. Each push needs its pop, or the second half would inherit the first one's
    // motion.
    p.PushTransform(Affine::Rotate(sx * 0.9f * k).Then(Affine::Translate(x + dx, y + dy)));
    p.Circle(sx * s * 0.45f, -s * 0.2f, s * 0.52f, red);
    p.Convex({{sx * s * 0.96f, -s * 0.05f}, {0, -s * 0.05f}, {0, s * 0.92f}}, red);
    p.PopTransform();
  }
}

void Tell(Painter& p, float x, float y, float w, float h, platform::Color color, double clock) {
  // Maps the sine to 0 to 1; the halo, ray length and opacities all use it, so they swell
  // together.
  const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(clock * 14));
  const SDL_Color c = Chosen(color, Rgba(255, 236, 120));
  // The minimum of 16 keeps the signal visible when the given box is tiny or empty.
  const float s = std::max(16.f, std::min(w, h) / 2);
  p.Circle(x, y, s * (1.2f + 0.3f * pulse), Fade(c, 0.18f + 0.2f * pulse));
  for (int i = 0; i < 8; ++i) {
    // Eight rays stand 45 degrees apart, and adding the clock turns the whole star. Odd rays are
    // shorter, 0.9 against 1.4 times s before the pulse.
    const float a = i * kPi / 4 + static_cast<float>(clock);
    const float len = s * (i % 2 ? 0.9f : 1.4f) * (0.8f + 0.3f * pulse);
    p.Line({x + std::cos(a) * s * 0.35f, y + std::sin(a) * s * 0.35f}, {x + std::cos(a) * len, y + std::sin(a) * len},
           std::max(2.f, s * 0.1f), Fade(c, 0.6f + 0.4f * pulse));
  }
  p.Circle(x, y, s * 0.32f, Fade(Rgba(255, 255, 255), 0.7f + 0.3f * pulse));
}

void Swipe(Painter& p, float x, float y, float w, float h, platform::Color color, float degrees, float slide) {
  // The fallback square is far longer than the 1469-unit diagonal of the screen, so when centred
  // there it covers the screen at any tilt.
  if (w <= 0 || h <= 0) {
    w = 2600;
    h = 2600;
  }
  const SDL_Color ink = Chosen(color, Rgba(14, 12, 18));
  // The order matters: the slide comes before the rotation, so the band travels along its own
  // tilted axis and not straight down the screen.
  p.PushTransform(Affine::Translate(0, slide).Then(Affine::Rotate(-degrees * kPi / 180)).Then(Affine::Translate(x, y)));
  p.Rect(-w / 2, -h / 2, w, h, ink);
  // Outward from each long edge come a gap of 6, a red stripe of 22, another gap of 6 and a gold
  // line of 6. The top and bottom mirror each other.
  p.Rect(-w / 2, -h / 2 - 28, w, 22, Rgba(190, 30, 36));
  p.Rect(-w / 2, h / 2 + 6, w, 22, Rgba(190, 30, 36));
  p.Rect(-w / 2, -h / 2 - 40, w, 6, Rgba(232, 190, 96));
  p.Rect(-w / 2, h / 2 + 34, w, 6, Rgba(232, 190, 96));
  p.PopTransform();
}

void Hint(Painter& p, float x, float y, float w, float h, platform::Color color, double clock) {
  const SDL_Color gold = Chosen(color, Rgba(255, 214, 90));
  // One pulse from 0 to 1 drives the outline's growth, its opacity and the arrow's bobbing, which
  // keeps them in step.
  const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(clock * 7));
  const float grow = 3 * pulse, t = 5;
  // The box widens by up to 3 units on each side at the height of the pulse.
  const float l = x - w / 2 - grow, r = x + w / 2 + grow, top = y - h / 2 - grow, bottom = y + h / 2 + grow;
  const SDL_Color c = Fade(gold, 0.7f + 0.3f * pulse);
  // Rounded as the control it rings, outside it.
  RoundOutline(p, l + t / 2, top + t / 2, r - t / 2, bottom - t / 2, std::min(h * 0.3f, 26.f) + grow, t, c);
  // An arrow above points down at the control.
  const float ay = top - 10 - 6 * pulse;
  // The tip is the lowest point and stays 10 to 16 units above the outline.
  p.Convex({{x - 16, ay - 18}, {x + 16, ay - 18}, {x, ay}}, c);
}

void AdInterstitial(Painter& p, TextRenderer& text, float x, float y, float w, float h) {
  if (w <= 0 || h <= 0) {
    w = 1280;
    h = 720;
  }
  p.Rect(x - w / 2, y - h / 2, w, h, Rgba(6, 8, 14, 235));
  // On the full 1280 by 720 screen the card is 896 by 518.4; the caps take over for larger areas.
  const float cw = std::min(w * 0.7f, 900.f), ch = std::min(h * 0.72f, 520.f);
  p.RoundRectGradient(x - cw / 2, y - ch / 2, cw, ch, 28, Rgba(58, 120, 220), Rgba(110, 60, 190));
  // Slanted stripes kept to the card's straight-sided middle, clear of its
  // rounded corners: each spans 0.22 of the card's width from top to bottom.
  const float inset = 28 / cw;
  for (int i = 0; i < 7; ++i) {
    // k is the stripe's top left corner as a fraction of the card's width. For i 0 the bottom left
    // corner, k - 0.16, lands on inset; for i 6 the top right, k + 0.06, lands on 1 - inset.
    const float k = inset + 0.16f + (1 - 2 * inset - 0.22f) * static_cast<float>(i) / 6;
    p.Convex({{x - cw / 2 + cw * k, y - ch / 2 + 2},
              {x - cw / 2 + cw * (k + 0.06f), y - ch / 2 + 2},
              {x - cw / 2 + cw * (k - 0.1f), y + ch / 2 - 2},
              {x - cw / 2 + cw * (k - 0.16f), y + ch / 2 - 2}},
             Rgba(255, 255, 255, 14));
  }
  p.RoundRect(x - cw / 2 + 20, y - ch / 2 + 20, 74, 36, 8, Rgba(255, 214, 64));
  TextRenderer::Style badge;
  badge.size = 22;
  badge.color = Rgba(30, 30, 30);
  badge.shadow = false;
  // The offsets 57 and 38 are the middle of the yellow tag: 20 + 74 / 2 and 20 + 36 / 2.
  text.Draw(p, "AD", x - cw / 2 + 57, y - ch / 2 + 38, badge);
}

void AdBanner(Painter& p, TextRenderer& text, float x, float y, float w, float h) {
  if (w <= 0 || h <= 0) {
    w = 728;
    h = 90;
  }
  // A card as an ad network's banner is: a rim, a picture tile at the left,
  // the "AD" mark in its corner, room for the headline and a line (the
  // banner's labels), and a call to action at the right.
  const float l = x - w / 2, t = y - h / 2, r = std::min(12.f, h / 4);
  p.RoundRect(l, t, w, h, r, Rgba(120, 132, 168));
  p.RoundRectGradient(l + 2, t + 2, w - 4, h - 4, r - 1, Rgba(252, 252, 255), Rgba(222, 230, 246));
  // The tile is a square with a margin of 10, so its size follows the banner's height: 70 for a
  // height of 90.
  const float tile = h - 20;
  p.RoundRectGradient(l + 10, t + 10, tile, tile, 8, Rgba(66, 132, 230), Rgba(118, 70, 196));
  p.Convex({{l + 10 + tile * 0.28f, t + 10 + tile * 0.22f},
            {l + 10 + tile * 0.28f, t + 10 + tile * 0.78f},
            {l + 10 + tile * 0.78f, t + 10 + tile * 0.5f}},
           Rgba(255, 255, 255, 220));
  const float bh = std::min(h * 0.3f, 22.f);
  p.RoundRect(l + 6, t + 6, bh * 1.6f, bh, 5, Rgba(255, 200, 40));
  TextRenderer::Style badge;
  badge.size = bh * 0.62f;
  badge.color = Rgba(30, 30, 30);
  badge.shadow = false;
  // The mark is 1.6 bh wide, so 0.8 bh is its middle, where the default centred alignment expects
  // x.
  text.Draw(p, "AD", l + 6 + bh * 0.8f, t + 6 + bh / 2, badge);
  const float cw = std::min(w * 0.2f, 130.f), ch = std::min(h * 0.5f, 40.f);
  // Places the button's right edge 16 units inside the banner's. At 728 by 90 both caps apply and
  // the button is 130 by 40.
  const float cx = x + w / 2 - 16 - cw / 2;
  p.RoundRectGradient(cx - cw / 2, y - ch / 2, cw, ch, ch / 2, Rgba(64, 150, 96), Rgba(36, 112, 66));
  TextRenderer::Style action;
  action.size = ch * 0.48f;
  action.color = Rgba(255, 255, 255);
  action.shadow = false;
  text.Draw(p, "OPEN", cx, y, action);
}

// Draws just the box; focus shows in the frame's colour alone, so the size does not jump when it
// changes.
void TextField(Painter& p, float x, float y, float w, float h, bool focused) {
  p.RoundRect(x - w / 2 - 3, y - h / 2 - 3, w + 6, h + 6, 14, focused ? Rgba(232, 190, 96) : Rgba(90, 80, 70));
  p.RoundRectGradient(x - w / 2, y - h / 2, w, h, 12, Rgba(250, 246, 236), Rgba(226, 218, 204));
}

void Unknown(Painter& p, float x, float y, float w, float h, platform::Color color) {
  // Unlike the pieces that fall back to a default size, this one draws nothing without a positive
  // width and height.
  if (w <= 0 || h <= 0) return;
  const SDL_Color fill = Chosen(color, Rgba(70, 64, 86, 200));
  const float r = std::min({14.f, w / 2, h / 2});
  p.RoundRect(x - w / 2 - 1.5f, y - h / 2 - 1.5f, w + 3, h + 3, r + 1.5f, Lighten(fill, 0.35f));
  p.RoundRectGradient(x - w / 2, y - h / 2, w, h, r, Lighten(fill, 0.1f), Darken(fill, 0.2f));
}

// A negative stage is the wait before the count, 0 is the strike signal and a positive stage is
// the number shown. since is the time elapsed in the current stage and has no effect during the
// wait.
void Countdown(Painter& p, TextRenderer& text, float x, float y, int stage, float since) {
  if (stage < 0) {
    // The lead-in: the medallion waits, dimmed.
    const float r = 50;
    p.Circle(x, y, r + 4, Rgba(232, 190, 96, 150));
    p.Circle(x, y, r, Rgba(24, 20, 28, 200));
    TextRenderer::Style s;
    s.size = 20;
    s.color = Rgba(232, 190, 96, 230);
    text.Draw(p, "READY", x, y, s);
    return;
  }
  // Each stage starts 35% larger and settles at its normal size by 0.18: at 0.09 the factor is
  // 1.175.
  const float pop = 1 + 0.35f * std::max(0.f, 1 - since / 0.18f);
  if (stage == 0) {
    // The strike signal: a red burst that fades once the blades have met.
    const float life = std::clamp(1.4f - since, 0.f, 1.f);
    // life stays at 1 until since reaches 0.4, then falls to 0 at 1.4, after which nothing is left
    // to draw.
    if (life <= 0) return;
    const float r = 78 * pop;
    // Moves the burst down if needed so that its central disc stays at least 6 units below the top
    // of the screen, even while enlarged.
    y = std::max(y, r * 0.82f + 6);
    for (int i = 0; i < 12; ++i) {
      const float a = i * kPi / 6;
      // Twelve spikes stand 30 degrees apart, alternately long and short. Their bases lie at half
      // the radius, so the disc drawn afterwards covers them.
      const float len = r * (i % 2 ? 1.15f : 1.6f);
      p.Convex({{x + std::cos(a - 0.12f) * r * 0.5f, y + std::sin(a - 0.12f) * r * 0.5f},
                {x + std::cos(a) * len, y + std::sin(a) * len},
                {x + std::cos(a + 0.12f) * r * 0.5f, y + std::sin(a + 0.12f) * r * 0.5f}},
               Rgba(200, 24, 30, static_cast<int>(230 * life)));
    }
    p.Circle(x, y, r * 0.82f, Rgba(160, 14, 22, static_cast<int>(240 * life)));
    TextRenderer::Style s;
    s.face = TextRenderer::Face::kSerifBold;
    s.size = 46 * pop;
    s.color = Rgba(255, 244, 220, static_cast<int>(255 * life));
    text.Draw(p, "STRIKE!", x, y, s);
    return;
  }
  const float r = 58 * pop;
  // The pulse grows the medallion; it moves down rather than leave the screen.
  y = std::max(y, r + 9);
  p.Circle(x + 3, y + 6, r, Rgba(0, 0, 0, 90));
  p.Circle(x, y, r + 5, Rgba(232, 190, 96));
  p.Circle(x, y, r, Rgba(24, 20, 28, 235));
  // The ring empties as the second runs out.
  const float left = std::clamp(1 - since / 0.9f, 0.f, 1.f);
  // Starts at twelve o'clock and shrinks back toward it: half the ring is left at 0.45 and none at
  // 0.9.
  p.Ring(x, y, r - 9, 7, Rgba(200, 34, 40), -kPi / 2, -kPi / 2 + 2 * kPi * left);
  TextRenderer::Style s;
  s.face = TextRenderer::Face::kSerifBold;
  s.size = 70 * pop;
  // The last two numbers turn red as a warning.
  s.color = stage <= 2 ? Rgba(255, 120, 100) : Rgba(255, 246, 228);
  text.Draw(p, std::to_string(stage), x, y - 2, s);
}

}  // namespace client::ui
