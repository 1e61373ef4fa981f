/*
 * Turns an animation state's name and progress into a body pose. Keywords in the name pick an
 * action and a height; ComputePose then blends fixed key poses (guard, wind-up, strike, recoil,
 * lying) over slices of the normalised time. Nothing is kept between calls, so the same input
 * gives the same pose. The two functions at the end read stance and outcome from an animator's
 * flags, in the form PoseInput takes them.
 */
#include "client/fighter_pose.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/anim/animator.h"

namespace client {
namespace {

constexpr float kPi = 3.14159265f;

// Substring search that ignores case; an empty needle matches. The casts to unsigned char are
// needed because std::tolower is undefined for negative char values.
bool Has(std::string_view haystack, std::string_view needle) {
  if (needle.size() > haystack.size()) return false;
  for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < needle.size() && same; ++k) {
      same = std::tolower(static_cast<unsigned char>(haystack[i + k])) ==
             std::tolower(static_cast<unsigned char>(needle[k]));
    }
    if (same) return true;
  }
  return false;
}

// Smoothstep: the slope is zero at both ends, so joined motions do not jerk. The clamp also lets
// Phase hold 0 before its slice and 1 after it. For example 0.25 gives 0.0625 * 2.5 = 0.156.
float Smooth(float t) {
  t = std::clamp(t, 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

// Where t lies in [a, b], 0-1, eased.
float Phase(float t, float a, float b) { return Smooth((t - a) / (b - a)); }

Pose Guard(Height h) {
  Pose p;
  switch (h) {
    case Height::kHigh:
      p.grip = {0.05f, -0.21f};
      p.blade = -2.0f;
      p.offGrip = {0.0f, -0.19f};
      p.offBlade = -1.6f;
      p.lean = 0.0f;
      p.hipY = -0.475f;
      break;
    // The defaults of Pose are the mid guard, so changing them moves this stance and the fields
    // other poses leave unset.
    case Height::kMid:
      break;
    case Height::kLow:
      p.grip = {0.13f, 0.22f};
      p.blade = 0.55f;
      p.offGrip = {0.08f, 0.24f};
      p.offBlade = 0.8f;
      p.lean = 0.12f;
      p.hipY = -0.44f;
      break;
  }
  return p;
}

// Starts from the guard of the same height, so a field not set here stays still while the blade is
// drawn back.
Pose Windup(Height h) {
  Pose p = Guard(h);
  switch (h) {
    case Height::kHigh:
      p.grip = {0.0f, -0.25f};
      p.blade = -2.45f;
      p.lean = -0.08f;
      break;
    case Height::kMid:
      p.grip = {-0.03f, 0.08f};
      p.blade = -0.15f;
      p.offGrip = {-0.08f, 0.1f};
      p.lean = -0.05f;
      break;
    case Height::kLow:
      p.grip = {-0.02f, 0.2f};
      p.blade = 2.5f;
      p.hipY = -0.42f;
      break;
  }
  p.bodyX = -0.03f;
  return p;
}

// The lunge shared by all heights is set first; the low case then overrides hipY and lean, so it
// must stay after them.
Pose Strike(Height h) {
  Pose p = Guard(h);
  p.bodyX = 0.24f;
  p.frontFoot = 0.42f;
  p.backFoot = -0.12f;
  p.hipY = -0.43f;
  p.lean = 0.22f;
  switch (h) {
    case Height::kHigh:
      p.grip = {0.27f, 0.06f};
      p.blade = 0.2f;
      p.offGrip = {0.25f, 0.1f};
      p.offBlade = 0.3f;
      break;
    case Height::kMid:
      p.grip = {0.31f, 0.03f};
      p.blade = -0.04f;
      p.offGrip = {0.2f, 0.06f};
      p.offBlade = 0.1f;
      break;
    case Height::kLow:
      p.grip = {0.26f, 0.25f};
      p.blade = 0.3f;
      p.offGrip = {0.22f, 0.26f};
      p.offBlade = 0.5f;
      p.hipY = -0.37f;
      p.lean = 0.35f;
      break;
  }
  return p;
}

Pose Recoil() {
  Pose p;
  p.bodyX = -0.12f;
  p.lean = -0.3f;
  p.grip = {0.07f, 0.2f};
  p.blade = 0.95f;
  p.offGrip = {-0.1f, 0.12f};
  p.offBlade = 1.2f;
  p.frontFoot = 0.05f;
  p.backFoot = -0.3f;
  p.hipY = -0.45f;
  return p;
}

// Built on Recoil, from which it keeps bodyX and offBlade. A fall of -1.48 radians is about 85
// degrees backwards, just short of flat.
Pose Lying() {
  Pose p = Recoil();
  p.fall = -1.48f;
  p.grip = {0.2f, 0.05f};
  p.blade = 0.1f;
  p.offGrip = {0.12f, -0.05f};
  p.frontFoot = 0.1f;
  p.backFoot = -0.16f;
  p.hipY = -0.47f;
  p.lean = 0.0f;
  return p;
}

Pose Triumph() {
  Pose p;
  p.hipY = -0.485f;
  p.lean = -0.04f;
  p.grip = {0.1f, -0.26f};
  p.blade = -1.45f;
  p.offGrip = {-0.02f, 0.22f};
  p.offBlade = 1.3f;
  p.frontFoot = 0.12f;
  p.backFoot = -0.14f;
  return p;
}

// Attack-like motion: wind up, strike, hold, settle back to the guard.
Pose Swing(Height h, Height stance, float t) {
  Pose guard = Guard(stance), windup = Windup(h), strike = Strike(h);
  Pose p;
  if (t < 0.22f) {
    p = Lerp(guard, windup, Phase(t, 0, 0.22f));
  } else if (t < 0.42f) {
    float k = Phase(t, 0.22f, 0.42f);
    p = Lerp(windup, strike, k);
    // Set after Lerp, which overwrites the whole pose. The sine makes the trail grow from 0 to
    // full at mid-swing and shrink again.
    p.trail = std::sin(k * kPi);
    p.trailFrom = windup.blade;
  } else if (t < 0.78f) {
    p = strike;
    // While the strike is held, the trail fades in a straight line from 0.6 to nothing at t =
    // 0.54.
    p.trail = std::max(0.f, 1 - (t - 0.42f) / 0.12f) * 0.6f;
    p.trailFrom = windup.blade;
  } else {
    p = Lerp(strike, guard, Phase(t, 0.78f, 1.0f));
  }
  return p;
}

}  // namespace

// The first match wins, so the order of the tests carries meaning: "HitDie" is a death and not a
// hit, and "AttackWin" must reach the "win" test before the "attack" one to become kFinish.
Action ActionFor(std::string_view s) {
  if (Has(s, "die") || (Has(s, "death") && !Has(s, "dead"))) return Action::kDie;
  if (Has(s, "dead") || Has(s, "fallen") || Has(s, "down") || Has(s, "defeat")) return Action::kDead;
  if (Has(s, "victory") || Has(s, "won") || Has(s, "triumph") || Has(s, "good") || Has(s, "farewell")) {
    return Action::kVictory;
  }
  if (Has(s, "finish")) return Action::kFinish;
  if (Has(s, "win")) return Has(s, "attack") ? Action::kFinish : Action::kVictory;
  if (Has(s, "clash") || Has(s, "draw") || Has(s, "exchange")) return Action::kClash;
  if (Has(s, "hit")) return Action::kHit;
  if (Has(s, "attack") || Has(s, "strike") || Has(s, "slash") || Has(s, "combo") || Has(s, "bout") || Has(s, "baka")) {
    return Action::kAttack;
  }
  if (Has(s, "taunt") || Has(s, "command")) return Action::kTaunt;
  if (Has(s, "intro") || Has(s, "enter")) return Action::kIntro;
  return Action::kIdle;
}

std::optional<Height> HeightInName(std::string_view s) {
  for (const duel::HeightWords& w : duel::kHeightWords) {
    if (Has(s, w.name)) return w.height;
  }
  return std::nullopt;
}

// Each field of Pose is blended by hand; one added to the struct but not here would fall back to
// its default in blended poses. t is not clamped. Angles run straight between their values, not
// the shortest way round: a high blade going from -2.45 to 0.2 passes -pi/2, so it swings
// overhead.
Pose Lerp(const Pose& a, const Pose& b, float t) {
  auto l = [t](float x, float y) { return x + (y - x) * t; };
  Pose p;
  p.bodyX = l(a.bodyX, b.bodyX);
  p.hipY = l(a.hipY, b.hipY);
  p.lean = l(a.lean, b.lean);
  p.grip = {l(a.grip.x, b.grip.x), l(a.grip.y, b.grip.y)};
  p.blade = l(a.blade, b.blade);
  p.offGrip = {l(a.offGrip.x, b.offGrip.x), l(a.offGrip.y, b.offGrip.y)};
  p.offBlade = l(a.offBlade, b.offBlade);
  p.frontFoot = l(a.frontFoot, b.frontFoot);
  p.backFoot = l(a.backFoot, b.backFoot);
  p.frontLift = l(a.frontLift, b.frontLift);
  p.backLift = l(a.backLift, b.backLift);
  p.fall = l(a.fall, b.fall);
  p.weaponOut = l(a.weaponOut, b.weaponOut);
  p.flash = l(a.flash, b.flash);
  p.trail = l(a.trail, b.trail);
  p.trailFrom = l(a.trailFrom, b.trailFrom);
  p.spark = l(a.spark, b.spark);
  return p;
}

Pose ComputePose(const PoseInput& in) {
  const Action action = ActionFor(in.state);
  // A height in the name beats the outcome flag, which beats the stance.
  Height named = HeightInName(in.state).value_or(in.outcome.value_or(in.stance));
  Height stance = in.stance;
  float t = std::clamp(in.normalizedTime, 0.f, 1.f);
  // Show-case loops ("Taunts", "Attacks", "Exchange", "Bouts") run through the
  // three heights in turn; numbered combos take a height by their number.
  const bool cycles =
      Has(in.state, "taunts") || Has(in.state, "attacks") || Has(in.state, "exchange") || Has(in.state, "bouts");
  if (cycles) {
    // Uses the unclamped time, so the loop goes on after its first round. At 1.5, loop is 0.5,
    // third is 1 and t is 0.5: halfway through the second height. The min covers a loop that
    // rounds up to 1.
    const float loop = in.normalizedTime - std::floor(in.normalizedTime);
    const int third = std::min(2, static_cast<int>(loop * 3));
    named = stance = static_cast<Height>(third);
    t = loop * 3 - static_cast<float>(third);
  } else if (Has(in.state, "combo")) {
    const char last = in.state.empty() ? '1' : in.state.back();
    // '1', '2' and '3' give 0, 1 and 2, and '4' starts again at 0. Adding 3 keeps '0' from giving
    // a negative remainder: (-1 + 3) % 3 = 2.
    if (last >= '0' && last <= '9') named = static_cast<Height>((last - '1' + 3) % 3);
  } else if (Has(in.state, "baka")) {
    named = Height::kHigh;
  } else if (Has(in.state, "laststand")) {
    stance = Height::kLow;
  }
  // Swings between -1 and 1 once every 1.8 seconds. The product is taken in double, so a
  // long-running clock keeps its precision.
  const float breath = static_cast<float>(std::sin(in.clock * 2 * kPi / 1.8));
  Pose p;
  switch (action) {
    case Action::kIdle:
    case Action::kTaunt: {
      // A taunt takes the height in its own name first; in a cycling loop, stance already holds
      // the current third.
      Height h = action == Action::kTaunt && !cycles ? HeightInName(in.state).value_or(stance) : stance;
      p = Guard(h);
      p.hipY += 0.006f * breath;
      p.grip.y += 0.006f * breath;
      break;
    }
    case Action::kIntro: {
      Pose start = Guard(Height::kMid);
      start.weaponOut = 0;
      start.grip = {0.03f, 0.27f};
      start.blade = 1.2f;
      start.offGrip = {-0.04f, 0.28f};
      start.lean = 0;
      start.hipY = -0.485f;
      start.frontFoot = 0.08f;
      start.backFoot = -0.08f;
      if (t < 0.55f) {
        float k = t / 0.55f;
        p = start;
        p.bodyX = -0.45f * (1 - Smooth(k));
        // Two full sine waves over the walk make four strides. The feet move in opposition, and
        // the one ahead of the hips is lifted.
        const float step = std::sin(k * kPi * 4);
        p.frontFoot = p.bodyX + 0.12f * step;
        p.backFoot = p.bodyX - 0.12f * step;
        p.frontLift = std::max(0.f, step) * 0.04f;
        p.backLift = std::max(0.f, -step) * 0.04f;
      } else {
        float k = Phase(t, 0.55f, 0.9f);
        p = Lerp(start, Guard(stance), k);
        // Replaces the blended value, so the weapon is either sheathed or in hand and changes over
        // at one moment of the draw.
        p.weaponOut = k > 0.35f ? 1.f : 0.f;
      }
      break;
    }
    case Action::kAttack:
    case Action::kFinish:
      // Capping t at 0.7 stops a finish inside Swing's hold, which lasts until 0.78, so the
      // fighter stays in the strike.
      p = Swing(named, stance, action == Action::kFinish ? std::min(t, 0.7f) : t);
      break;
    case Action::kClash: {
      Pose guard = Guard(stance), meet = Strike(Height::kMid);
      meet.bodyX = 0.16f;
      meet.grip = {0.27f, -0.03f};
      meet.blade = -0.75f;
      Pose back = guard;
      back.bodyX = -0.08f;
      back.lean = -0.12f;
      if (t < 0.25f) {
        p = Lerp(guard, meet, Phase(t, 0, 0.25f));
      } else if (t < 0.45f) {
        p = Lerp(meet, back, Phase(t, 0.25f, 0.45f));
        p.spark = 1 - Phase(t, 0.25f, 0.45f);
      } else {
        p = Lerp(back, guard, Phase(t, 0.45f, 1.0f));
      }
      // Comes after the blends, which would reset it, and keeps the spark full on both sides of
      // the contact at t = 0.25.
      if (t > 0.2f && t < 0.3f) p.spark = 1;
      break;
    }
    case Action::kHit: {
      Pose guard = Guard(stance), windup = Windup(named), recoil = Recoil();
      if (t < 0.2f) {
        p = Lerp(guard, windup, Phase(t, 0, 0.2f));
      } else if (t < 0.4f) {
        p = Lerp(windup, recoil, Phase(t, 0.2f, 0.4f));
        p.flash = 1;
      } else {
        // Phase stays 0 until 0.55, so the recoil is held from 0.4 to there before the fighter
        // recovers.
        p = Lerp(recoil, guard, Phase(t, 0.55f, 1.0f));
        p.flash = std::max(0.f, 1 - (t - 0.4f) / 0.2f);
      }
      break;
    }
    case Action::kDie: {
      Pose windup = Windup(named), recoil = Recoil(), lying = Lying();
      if (t < 0.15f) {
        p = Lerp(Guard(stance), windup, Phase(t, 0, 0.15f));
      } else if (t < 0.35f) {
        p = Lerp(windup, recoil, Phase(t, 0.15f, 0.35f));
        p.flash = 1;
      } else {
        float k = (t - 0.35f) / 0.65f;
        // Squaring k makes the fall gather speed: half the time covers a quarter of the way. At t
        // = 1 it reaches Lying exactly, so a following kDead state shows no jump.
        p = Lerp(recoil, lying, k * k);
        p.flash = std::max(0.f, 1 - (t - 0.35f) / 0.25f);
      }
      break;
    }
    case Action::kDead:
      p = Lying();
      break;
    case Action::kVictory: {
      p = Triumph();
      p.grip.y += 0.008f * breath;
      break;
    }
  }
  return p;
}

// High is asked before low, so it wins if both flags are set. Mid is the answer for its own taunt
// and for no taunt at all.
Height StanceFromParams(const platform::Animator& a) {
  using duel::FlagKind;
  if (a.GetBool(duel::FlagName(FlagKind::kTaunt, Height::kHigh))) return Height::kHigh;
  if (a.GetBool(duel::FlagName(FlagKind::kTaunt, Height::kLow))) return Height::kLow;
  return Height::kMid;
}

std::optional<Height> OutcomeFromParams(const platform::Animator& a) {
  // Every parameter of a height but its taunt tells an outcome.
  for (Height h : duel::kHeights) {
    // Heights are the outer loop, so the first height with any outcome flag set wins, whatever its
    // kind.
    for (duel::FlagKind kind : duel::kFlagKinds) {
      if (kind == duel::FlagKind::kTaunt || !duel::IsAnimParam(kind)) continue;
      if (a.GetBool(duel::FlagName(kind, h))) return h;
    }
  }
  return std::nullopt;
}

}  // namespace client
