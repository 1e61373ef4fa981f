/*
 * Draws one fighter as a layered side-view figure. StyleFor picks the colours, build, weapon and
 * hair; DrawFighter turns a pose into joints, then paints from the far limbs to the near ones, so
 * call order is depth order. Lengths are fractions of the fighter's height in a frame where the
 * ground is y = 0, up is negative y and the fighter faces +x; a pushed transform scales, mirrors
 * and places it. Reach finds elbows and knees and may pull a hand or foot in, so it runs before
 * the limbs are drawn.
 */
#include "client/fighter_painter.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

constexpr float kUpperArm = 0.15f, kForearm = 0.145f, kThigh = 0.245f, kShin = 0.245f;

Pt Add(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt Sub(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt Mul(Pt a, float k) { return {a.x * k, a.y * k}; }
Pt Dir(float angle) { return {std::cos(angle), std::sin(angle)}; }
// A quarter turn from +x towards +y. As y grows downwards, a blade pointing along +x has its
// positive side below and its negative side above.
Pt Perp(Pt d) { return {-d.y, d.x}; }

// The middle joint of a two-bone reach from `root` to `target`; `bend` picks
// the side (+1: the joint towards +x/down of the line's left normal).
Pt Reach(Pt root, Pt& target, float a, float b, float bend) {
  Pt d = Sub(target, root);
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Stopping just short of full stretch keeps a slight bend in the joint. `target` is changed in
  // place, so the hand or foot drawn later still meets the limb: an arm aimed 0.4 away ends at
  // about 0.2947.
  const float maxLen = (a + b) * 0.999f;
  if (len > maxLen) {
    target = Add(root, Mul(d, maxLen / len));
    d = Sub(target, root);
    len = maxLen;
  }
  // A target nearer than the two bones can fold to is treated as being at the shortest length plus
  // a margin, 0.006 for an arm. That also keeps the divisor below above zero when root and target
  // coincide; the target itself stays put.
  len = std::max(len, std::fabs(a - b) + 1e-3f);
  // Law of cosines for the angle at the root. A foot 0.245 straight below the hip gives cosA =
  // 0.5, so 60 degrees off a base of 90; with bend -1 the thigh points at 30 degrees and the knee
  // lands ahead, towards +x. The clamp keeps rounding from handing acos a value outside its
  // domain.
  float cosA = std::clamp((a * a + len * len - b * b) / (2 * a * len), -1.f, 1.f);
  float base = std::atan2(d.y, d.x);
  float ang = base + bend * std::acos(cosA);
  return Add(root, Mul(Dir(ang), a));
}

struct Colors {
  const FighterStyle& s;
  float flash;
  platform::Color tint;
  SDL_Color operator()(SDL_Color c) const {
    // The flash is mixed in before the tint, so a tinted fighter's flash is tinted too; at full
    // flash a colour goes 0.65 of the way to the pale one.
    SDL_Color out = flash > 0 ? Mix(c, Rgba(255, 235, 225), flash * 0.65f) : c;
    return Tint(out, tint);
  }
};

// Builds the weapon from the grip: offsets along `d` run towards the tip, negative ones behind the
// hand, and `n` goes across. `highlight` adds a glint to the katana and the daggers; the other
// weapons ignore it.
void DrawWeapon(Painter& p, const FighterStyle& s, const Colors& col, Weapon w, Pt grip, float angle, bool highlight) {
  const Pt d = Dir(angle), n = Perp(d);
  const SDL_Color wrap = col(Rgba(28, 24, 30)), gold = col(Rgba(214, 170, 70)), steel = col(s.metal);
  const SDL_Color edge = col(Rgba(255, 255, 255, 220));
  const SDL_Color wood = col(Rgba(135, 92, 52)), woodDark = col(Rgba(96, 62, 34));
  switch (w) {
    case Weapon::kKatana: {
      p.Capsule(Add(grip, Mul(d, -0.085f)), Add(grip, Mul(d, 0.03f)), 0.013f, 0.013f, wrap);
      p.Ellipse(Add(grip, Mul(d, 0.035f)).x, Add(grip, Mul(d, 0.035f)).y, 0.022f, 0.022f, gold);
      // A gentle curve: the back of the blade bows away from the edge.
      Pt a = Add(grip, Mul(d, 0.045f));
      // The middle and tip shift to the negative side, by 0.012 and 0.03. The outline below runs
      // out along one side and back along the other, so its points must stay in that order.
      Pt m = Add(Add(grip, Mul(d, 0.26f)), Mul(n, -0.012f));
      Pt t = Add(Add(grip, Mul(d, 0.48f)), Mul(n, -0.03f));
      p.Convex({Add(a, Mul(n, 0.011f)), Add(m, Mul(n, 0.01f)), t, Add(m, Mul(n, -0.008f)), Add(a, Mul(n, -0.009f))},
               steel);
      if (highlight) p.Line(Add(a, Mul(n, 0.008f)), Add(m, Mul(n, 0.007f)), 0.004f, edge);
      break;
    }
    case Weapon::kDaggers: {
      p.Capsule(Add(grip, Mul(d, -0.04f)), Add(grip, Mul(d, 0.02f)), 0.012f, 0.012f, wrap);
      p.Line(Add(Add(grip, Mul(d, 0.025f)), Mul(n, 0.03f)), Add(Add(grip, Mul(d, 0.025f)), Mul(n, -0.03f)), 0.012f,
             gold);
      Pt a = Add(grip, Mul(d, 0.03f));
      p.Convex({Add(a, Mul(n, 0.014f)), Add(grip, Mul(d, 0.19f)), Add(a, Mul(n, -0.014f))}, steel);
      if (highlight) p.Line(a, Add(grip, Mul(d, 0.16f)), 0.003f, edge);
      break;
    }
    case Weapon::kLongsword: {
      p.Capsule(Add(grip, Mul(d, -0.11f)), Add(grip, Mul(d, 0.03f)), 0.013f, 0.013f, col(Rgba(70, 40, 30)));
      p.Circle(Add(grip, Mul(d, -0.12f)).x, Add(grip, Mul(d, -0.12f)).y, 0.02f, gold);
      Pt g = Add(grip, Mul(d, 0.04f));
      p.Line(Add(g, Mul(n, 0.065f)), Add(g, Mul(n, -0.065f)), 0.018f, gold);
      Pt a = Add(grip, Mul(d, 0.05f)), t = Add(grip, Mul(d, 0.6f));
      p.Convex({Add(a, Mul(n, 0.02f)), Add(Add(t, Mul(d, -0.05f)), Mul(n, 0.016f)), t,
                Add(Add(t, Mul(d, -0.05f)), Mul(n, -0.016f)), Add(a, Mul(n, -0.02f))},
               steel);
      p.Line(Add(a, Mul(d, 0.03f)), Add(t, Mul(d, -0.12f)), 0.005f, col(Rgba(150, 158, 172)));
      break;
    }
    case Weapon::kStaff: {
      Pt a = Add(grip, Mul(d, -0.62f)), b = Add(grip, Mul(d, 0.5f));
      p.Capsule(a, b, 0.016f, 0.016f, wood);
      p.Line(Add(grip, Mul(d, -0.3f)), Add(grip, Mul(d, 0.3f)), 0.008f, woodDark);
      p.Capsule(a, Add(a, Mul(d, 0.05f)), 0.019f, 0.019f, steel);
      p.Capsule(Add(b, Mul(d, -0.05f)), b, 0.019f, 0.019f, steel);
      break;
    }
    case Weapon::kBokken: {
      p.Capsule(Add(grip, Mul(d, -0.08f)), Add(grip, Mul(d, 0.03f)), 0.014f, 0.014f, woodDark);
      p.Capsule(Add(grip, Mul(d, 0.04f)), Add(grip, Mul(d, 0.44f)), 0.016f, 0.01f, wood);
      break;
    }
  }
}

// The arc a swing leaves behind the blade.
void DrawTrail(Painter& p, Pt grip, float from, float to, float strength, float reach) {
  if (strength <= 0.02f) return;
  float delta = to - from;
  const int steps = 10;
  for (int i = 0; i < steps; ++i) {
    float a0 = from + delta * i / steps, a1 = from + delta * (i + 1) / steps;
    float k0 = static_cast<float>(i) / steps, k1 = static_cast<float>(i + 1) / steps;
    const Pt pts[4] = {Add(grip, Mul(Dir(a0), reach * 0.35f)), Add(grip, Mul(Dir(a0), reach)),
                       Add(grip, Mul(Dir(a1), reach)), Add(grip, Mul(Dir(a1), reach * 0.35f))};
    // Opacity grows with the square of the position, from 0 at `from` to 150 at `to` for full
    // strength; halfway it is 37. One slice's c1 equals the next slice's c0, so the joins do not
    // show.
    const SDL_Color c0 = Rgba(255, 255, 255, static_cast<int>(150 * strength * k0 * k0));
    const SDL_Color c1 = Rgba(255, 255, 255, static_cast<int>(150 * strength * k1 * k1));
    const SDL_Color cs[4] = {Fade(c0, 0.2f), c0, c1, Fade(c1, 0.2f)};
    p.ConvexShaded(pts, cs);
  }
}

void DrawSpark(Painter& p, Pt at, float k, double clock) {
  if (k <= 0.02f) return;
  p.Circle(at.x, at.y, 0.09f * k, Rgba(255, 240, 170, static_cast<int>(110 * k)));
  for (int i = 0; i < 8; ++i) {
    // 0.785 is about an eighth of a turn, so the eight rays make a full circle; the clock turns
    // them, and odd rays are shorter.
    float a = i * 0.785f + static_cast<float>(clock * 3);
    float len = (i % 2 ? 0.08f : 0.14f) * k;
    p.Line(at, Add(at, Mul(Dir(a), len)), 0.008f, Rgba(255, 250, 210, static_cast<int>(255 * k)));
  }
}

}  // namespace

namespace {

constexpr SDL_Color C(Uint8 r, Uint8 g, Uint8 b) { return {r, g, b, 255}; }

// What most of the cast share.
constexpr SDL_Color kSkin = C(232, 190, 150), kHair = C(24, 20, 24), kMetal = C(214, 222, 234);

struct NamedStyle {
  std::string_view look;
  FighterStyle style;
};

// Designated initialisers must follow the order of FighterStyle's fields. A row that leaves out a
// field, as the first does with `bulk`, gets that struct's default for it.
constexpr NamedStyle kStyles[] = {
    {"fighter.hitori",
     {.skin = kSkin,
      .hair = kHair,
      .top = C(44, 58, 104),
      .bottom = C(30, 30, 42),
      .sash = C(196, 36, 40),
      .accent = C(220, 220, 230),
      .metal = kMetal,
      .weapon = Weapon::kKatana,
      .hairStyle = Hair::kTopknot,
      .headband = true}},
    {"fighter.ibara",
     {.skin = kSkin,
      .hair = C(60, 20, 40),
      .top = C(86, 34, 78),
      .bottom = C(46, 26, 50),
      .sash = C(60, 170, 120),
      .accent = C(200, 50, 90),
      .metal = kMetal,
      .bulk = 0.85f,
      .weapon = Weapon::kDaggers,
      .hairStyle = Hair::kPonytail}},
    {"fighter.mai",
     {.skin = C(240, 206, 176),
      .hair = kHair,
      .top = C(238, 214, 226),
      .bottom = C(200, 64, 96),
      .sash = C(150, 20, 50),
      .accent = C(250, 170, 190),
      .metal = kMetal,
      .bulk = 0.9f,
      .weapon = Weapon::kLongsword,
      .hairStyle = Hair::kLong}},
    {"fighter.nagatomo",
     {.skin = C(206, 150, 110),
      .hair = C(70, 60, 60),
      .top = C(222, 140, 36),
      .bottom = C(132, 72, 30),
      .sash = C(90, 50, 24),
      .accent = C(250, 200, 90),
      .metal = C(160, 160, 170),
      .bulk = 1.3f,
      .weapon = Weapon::kStaff,
      .hairStyle = Hair::kBald,
      .beard = true}},
    {"fighter.master",
     {.skin = C(222, 184, 150),
      .hair = C(218, 216, 212),
      .top = C(36, 32, 34),
      .bottom = C(96, 92, 100),
      .sash = C(150, 120, 60),
      .accent = C(200, 190, 170),
      .metal = kMetal,
      .weapon = Weapon::kBokken,
      .hairStyle = Hair::kTopknot,
      .beard = true}},
    {"fighter.dummy",
     {.skin = C(192, 160, 108),
      .hair = kHair,
      .top = C(214, 184, 108),
      .bottom = C(126, 86, 48),
      .sash = C(150, 110, 60),
      .accent = C(80, 50, 30),
      .metal = kMetal,
      .bulk = 1.1f,
      .weapon = Weapon::kBokken,
      .hairStyle = Hair::kSack}},
};

// Hitori's cut in grey.
constexpr FighterStyle kUnknownStyle = {.skin = kSkin,
                                        .hair = kHair,
                                        .top = C(110, 110, 120),
                                        .bottom = C(70, 70, 80),
                                        .sash = C(160, 160, 170),
                                        .accent = C(200, 200, 210),
                                        .metal = kMetal};

}  // namespace

// Compares names exactly, row by row, and returns a copy. An unknown or empty name falls through
// to the grey style, so the caller gets something to draw either way.
FighterStyle StyleFor(std::string_view look) {
  for (const auto& named : kStyles) {
    if (named.look == look) return named.style;
  }
  return kUnknownStyle;
}

void DrawFighter(Painter& painter, const FighterStyle& s, const Pose& pose, float x, float groundY, float height,
                 bool flip, platform::Color tint, double clock) {
  Painter& p = painter;
  const Colors col{s, pose.flash, tint};
  // The ground shadow does not fall with the body.
  {
    Affine frame = Affine::Scale(flip ? -height : height, height).Then(Affine::Translate(x, groundY));
    p.PushTransform(frame);
    // Below -0.5 the body counts as fallen: the shadow widens to 0.45 and moves 0.42 behind the
    // back foot, where the body comes down. Standing, a bulk of 1 gives 0.27.
    const float spread = pose.fall < -0.5f ? 0.45f : 0.22f + 0.05f * s.bulk;
    const float cx = pose.fall < -0.5f ? pose.backFoot - 0.42f : pose.bodyX;
    p.Ellipse(cx, 0.005f, spread, 0.035f, Rgba(0, 0, 0, 70));
    p.PopTransform();
  }
  // The rotation sits between two moves so that it pivots on the back foot's ground point, which
  // stays put. Mirroring comes after it, so with a negative fall a flipped fighter also drops
  // backwards, away from the side it faces.
  Affine frame = Affine::Translate(-pose.backFoot, 0)
                     .Then(Affine::Rotate(pose.fall))
                     .Then(Affine::Translate(pose.backFoot, 0))
                     .Then(Affine::Scale(flip ? -height : height, height))
                     .Then(Affine::Translate(x, groundY));
  p.PushTransform(frame);

  const float w = s.bulk;
  const Pt hip{pose.bodyX, pose.hipY};
  const Pt up = Dir(-1.5707963f + pose.lean);
  const Pt shoulder = Add(hip, Mul(up, 0.28f));
  const Pt neck = Add(shoulder, Mul(up, 0.035f));
  const Pt head = Add(shoulder, Mul(up, 0.105f));
  const float headR = 0.068f;
  const Pt frontShoulder = Add(shoulder, {0.02f, 0.02f});
  const Pt backShoulder = Add(shoulder, {-0.025f, 0.015f});
  const bool drawn = pose.weaponOut >= 0.5f;
  const bool twoHanded = s.weapon == Weapon::kKatana || s.weapon == Weapon::kLongsword || s.weapon == Weapon::kBokken;

  Pt grip = Add(shoulder, pose.grip);
  const Pt bladeDir = Dir(pose.blade);
  Pt offHand = Add(shoulder, pose.offGrip);
  // Overrides the pose's off hand with a point on the handle, 0.06 behind the grip; the three
  // two-handed weapons' handles extend at least 0.08 back.
  if (drawn && twoHanded) offHand = Add(grip, Mul(bladeDir, -0.06f));
  if (drawn && s.weapon == Weapon::kStaff) offHand = Add(grip, Mul(bladeDir, -0.24f));

  // Legs: the knees bend towards the opponent.
  Pt frontFoot{pose.frontFoot, -pose.frontLift}, backFoot{pose.backFoot, -pose.backLift};
  const Pt frontHip = Add(hip, {0.03f, 0}), backHip = Add(hip, {-0.03f, 0});
  // Each call may move its foot or hand, so the limbs, weapon and trail below must use these
  // variables after this point. Bend -1 puts the knees forward; +1 drops the elbow below a hand
  // held straight ahead.
  const Pt backKnee = Reach(backHip, backFoot, kThigh, kShin, -1);
  const Pt frontKnee = Reach(frontHip, frontFoot, kThigh, kShin, -1);
  const Pt backElbow = Reach(backShoulder, offHand, kUpperArm, kForearm, 1);
  const Pt frontElbow = Reach(frontShoulder, grip, kUpperArm, kForearm, 1);

  const SDL_Color top = col(s.top), topDark = col(Mix(s.top, Rgba(0, 0, 0), 0.3f));
  const SDL_Color bottom = col(s.bottom), bottomDark = col(Mix(s.bottom, Rgba(0, 0, 0), 0.3f));
  const SDL_Color skin = col(s.skin), skinDark = col(Mix(s.skin, Rgba(60, 30, 20), 0.25f));
  const SDL_Color hair = col(s.hair), sash = col(s.sash);
  // The sack head, and not the name of the look, makes a fighter a dummy: thin brown limbs, rope
  // bands and stitched eyes, with no sash, hakama or hands.
  const bool dummy = s.hairStyle == Hair::kSack;
  const SDL_Color limbTop = dummy ? col(Rgba(140, 98, 56)) : top;
  const SDL_Color limbTopDark = dummy ? col(Rgba(110, 76, 42)) : topDark;

  // Hair behind the body (ponytail, long hair) sways with time.
  const float sway = static_cast<float>(std::sin(clock * 2.6)) * 0.02f;
  // These come before the torso and head, which cover their roots. The same sway also moves the
  // sash end and the headband's tail, so they swing in step.
  if (s.hairStyle == Hair::kLong) {
    p.Capsule(Add(head, {-0.03f, -0.02f}), Add(shoulder, {-0.09f + sway, 0.17f}), 0.06f, 0.035f, hair);
  } else if (s.hairStyle == Hair::kPonytail) {
    p.Capsule(Add(head, {-0.05f, -0.04f}), Add(head, {-0.2f + sway, 0.1f}), 0.03f, 0.014f, hair);
  }

  // Back limbs, a shade darker.
  const float legR = dummy ? 0.028f : 0.05f * std::sqrt(w);
  p.Capsule(backHip, backKnee, legR, legR * 1.05f, bottomDark);
  p.Capsule(backKnee, backFoot, legR * (dummy ? 1 : 1.1f), legR * (dummy ? 1 : 1.25f), bottomDark);
  p.Capsule(Add(backFoot, {-0.01f, -0.01f}), Add(backFoot, {0.05f, -0.01f}), 0.018f, 0.018f, col(Rgba(40, 36, 40)));
  if (!twoHanded && drawn)
    DrawWeapon(p, s, col, s.weapon == Weapon::kDaggers ? Weapon::kDaggers : s.weapon, offHand,
               s.weapon == Weapon::kDaggers ? pose.offBlade : pose.blade, false);
  p.Capsule(backShoulder, backElbow, 0.034f * w, 0.03f * w, limbTopDark);
  p.Capsule(backElbow, offHand, 0.03f * w, 0.026f, dummy ? limbTopDark : skinDark);

  // Sheathed blade at the hip (and the scabbard of a drawn katana).
  if (s.weapon == Weapon::kKatana) {
    // 2.75 radians is about 158 degrees: backwards and slightly down. The hilt sits at the
    // opposite end and is painted here while sheathed; once drawn, DrawWeapon paints it in the
    // hand.
    const Pt sayaDir = Dir(2.75f);
    const Pt a = Add(hip, {0.06f, -0.03f});
    p.Capsule(a, Add(a, Mul(sayaDir, 0.46f)), 0.014f, 0.012f, col(Rgba(36, 26, 28)));
    if (!drawn) p.Capsule(Add(a, Mul(sayaDir, -0.1f)), a, 0.013f, 0.013f, col(Rgba(28, 24, 30)));
  } else if (!drawn) {
    // Other weapons are carried on the back, about 30 degrees behind upright. Painting them before
    // the torso lets the body hide part of them.
    DrawWeapon(p, s, col, s.weapon, Add(shoulder, {-0.05f, 0.05f}), -2.1f, false);
  }

  // Torso, sash and collar.
  const float torsoR = 0.078f * w;
  p.Capsule(Add(hip, Mul(up, 0.02f)), Add(shoulder, Mul(up, -0.01f)), torsoR * 1.05f, torsoR, top);
  if (dummy) {
    for (float k : {0.3f, 0.6f, 0.85f}) {
      Pt c = Add(hip, Mul(up, 0.28f * k));
      p.Line(Add(c, Mul(Perp(up), torsoR)), Add(c, Mul(Perp(up), -torsoR)), 0.012f, col(Rgba(120, 86, 46)));
    }
  } else {
    p.Line(Add(shoulder, Add(Mul(up, -0.005f), {0.04f * w, 0})), Add(hip, Add(Mul(up, 0.09f), {0.015f, 0})), 0.018f,
           col(s.accent));
    p.Capsule(Add(hip, Mul(up, 0.02f)), Add(hip, Mul(up, 0.07f)), torsoR * 1.1f, torsoR * 1.08f, sash);
    if (s.hairStyle == Hair::kLong) {
      p.Capsule(Add(hip, {-0.06f, -0.05f}), Add(hip, {-0.14f + sway, 0.06f}), 0.025f, 0.015f, sash);
    }
  }
  // Hakama over the hips.
  if (!dummy) {
    // Flares from 0.085 to 0.11 either side, scaled by bulk. It hides the top of the back leg,
    // while the front leg is painted over it later.
    p.Convex({Add(hip, {-0.085f * w, -0.03f}), Add(hip, {0.085f * w, -0.03f}), Add(hip, {0.11f * w, 0.1f}),
              Add(hip, {-0.11f * w, 0.1f})},
             bottom);
  }

  // Head.
  p.Capsule(neck, Add(neck, Mul(up, -0.04f)), 0.03f * w, 0.03f * w, dummy ? col(s.top) : skinDark);
  p.Circle(head.x, head.y, headR, skin);
  const Pt face = Add(head, {0.045f, -0.005f});
  switch (s.hairStyle) {
    case Hair::kTopknot:
      p.Convex({Add(head, {-0.07f, 0.0f}), Add(head, {-0.05f, -0.05f}), Add(head, {0.0f, -0.07f}),
                Add(head, {0.05f, -0.05f}), Add(head, {0.035f, -0.02f}), Add(head, {-0.04f, 0.03f})},
               hair);
      p.Capsule(Add(head, {-0.02f, -0.07f}), Add(head, {-0.07f, -0.09f}), 0.018f, 0.014f, hair);
      break;
    case Hair::kPonytail:
    case Hair::kLong:
      p.Convex({Add(head, {-0.072f, 0.03f}), Add(head, {-0.06f, -0.045f}), Add(head, {0.0f, -0.072f}),
                Add(head, {0.055f, -0.045f}), Add(head, {0.06f, -0.02f}), Add(head, {-0.01f, -0.03f})},
               hair);
      break;
    case Hair::kBald:
      p.Circle(head.x - 0.02f, head.y - 0.03f, 0.02f, col(Mix(s.skin, Rgba(255, 255, 255), 0.3f)));
      break;
    case Hair::kSack: {
      p.Line(Add(neck, {-0.04f, 0.0f}), Add(neck, {0.04f, 0.0f}), 0.014f, col(Rgba(110, 80, 40)));
      const SDL_Color stitch = col(Rgba(60, 36, 24));
      for (float ex : {0.02f, 0.05f}) {
        Pt e = Add(head, {ex, -0.01f});
        p.Line(Add(e, {-0.01f, -0.01f}), Add(e, {0.01f, 0.01f}), 0.006f, stitch);
        p.Line(Add(e, {-0.01f, 0.01f}), Add(e, {0.01f, -0.01f}), 0.006f, stitch);
      }
      p.Line(Add(head, {0.02f, 0.035f}), Add(head, {0.06f, 0.03f}), 0.005f, stitch);
      break;
    }
  }
  if (!dummy) p.Circle(face.x, face.y, 0.009f, col(Rgba(20, 16, 20)));
  if (s.beard) p.Capsule(Add(head, {0.03f, 0.045f}), Add(head, {0.02f, 0.1f}), 0.03f, 0.012f, hair);
  // The ponytail style also wears a cloth in the accent colour over the face below the eye.
  if (s.hairStyle == Hair::kPonytail) {
    p.Convex(
        {Add(head, {0.07f, 0.0f}), Add(head, {0.068f, 0.035f}), Add(head, {0.0f, 0.065f}), Add(head, {-0.02f, 0.02f})},
        col(s.accent));
  }
  if (s.headband) {
    p.Line(Add(head, {-0.066f, -0.02f}), Add(head, {0.066f, -0.032f}), 0.018f, sash);
    p.Capsule(Add(head, {-0.066f, -0.02f}), Add(head, {-0.15f + sway, 0.02f}), 0.01f, 0.005f, sash);
  }

  // Front leg and arm, weapon on top.
  p.Capsule(frontHip, frontKnee, legR, legR * 1.05f, bottom);
  p.Capsule(frontKnee, frontFoot, legR * (dummy ? 1 : 1.1f), legR * (dummy ? 1 : 1.25f), bottom);
  p.Capsule(Add(frontFoot, {-0.01f, -0.01f}), Add(frontFoot, {0.055f, -0.01f}), 0.018f, 0.018f, col(Rgba(50, 44, 48)));
  if (drawn) {
    // Goes under the arm and weapon. The arc is brightest at the blade's present angle, and its
    // reach roughly fits the tips: 0.22 for a dagger's 0.19, 0.5 for a katana's 0.48.
    DrawTrail(p, grip, pose.trailFrom, pose.blade, pose.trail, s.weapon == Weapon::kDaggers ? 0.22f : 0.5f);
  }
  p.Capsule(frontShoulder, frontElbow, 0.036f * w, 0.032f * w, limbTop);
  p.Capsule(frontElbow, grip, 0.032f * w, 0.027f, dummy ? limbTop : skin);
  if (drawn) DrawWeapon(p, s, col, s.weapon, grip, pose.blade, true);
  if (!dummy) {
    // Painted after the weapon so the hand covers the handle and seems to hold it.
    p.Circle(grip.x, grip.y, 0.024f, skin);
    if (drawn && twoHanded) p.Circle(offHand.x, offHand.y, 0.022f, skinDark);
  }
  if (pose.flash > 0.05f) {
    const Pt c = Add(hip, Mul(up, 0.16f));
    // This mark skips `col`, so it stays red whatever the tint; its opacity follows the flash, 110
    // at half.
    p.Line(Add(c, {-0.07f, -0.07f}), Add(c, {0.07f, 0.07f}), 0.014f,
           Rgba(220, 20, 30, static_cast<int>(220 * pose.flash)));
  }
  // Last, so it lies over the whole figure. The pop after it matches the push of the body's frame;
  // a return in between would leave that transform on the stack.
  DrawSpark(p, Add(grip, Mul(bladeDir, 0.38f)), pose.spark, clock);
  p.PopTransform();
}

}  // namespace client
