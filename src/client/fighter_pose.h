#pragma once

#include <optional>
#include <string_view>

#include "client/painter.h"
#include "duel/vocabulary.h"

namespace platform {
class Animator;
}

namespace client {

using duel::Height;

// What a fighter's current animation state shows, read from the state's name.
enum class Action { kIdle, kIntro, kTaunt, kAttack, kClash, kHit, kDie, kDead, kFinish, kVictory };

// Maps a clip's state name to what it shows, by keywords (case does not
// matter): "Die"/"Dead"/"Death", "Victory"/"Won"/"Win", "Finish" or an
// attack that wins, "Clash"/"Draw", "Hit", "Attack"/"Strike", "Taunt",
// "Intro"; anything else is the idle guard. "Dead" and "Victory" are the
// held end states; "Die" falls, "Finish"/"AttackWin" strikes.
Action ActionFor(std::string_view stateName);
// A height's name ("High", "mid", ...) in the state's name, if any.
std::optional<Height> HeightInName(std::string_view stateName);

// A fighter's body in its own frame: units of its height, origin on the
// ground under the hips, +x towards the opponent, y down. The painter builds
// the limbs from it with two-bone reaches.
struct Pose {
  float bodyX = 0;          // hips, forward
  float hipY = -0.47f;      // hip height (negative: up)
  float lean = 0.05f;       // torso lean forward, radians
  Pt grip{0.16f, 0.12f};    // main hand, from the shoulder
  float blade = -0.45f;     // weapon direction, radians (0 forward, -pi/2 up)
  Pt offGrip{0.05f, 0.2f};  // the other hand (daggers, a free hand)
  float offBlade = 0.9f;
  float frontFoot = 0.17f, backFoot = -0.17f;  // feet on the ground, in the frame
  float frontLift = 0, backLift = 0;
  float fall = 0;       // whole body about the back foot (negative: backwards)
  float weaponOut = 1;  // 0: sheathed, 1: in hand
  float flash = 0;      // struck
  float trail = 0;      // strength of the swing trail
  float trailFrom = 0;  // blade direction the swing started from
  float spark = 0;      // blades meeting
};

Pose Lerp(const Pose& a, const Pose& b, float t);

struct PoseInput {
  std::string_view state;
  float normalizedTime = 0;
  double clock = 0;               // seconds, for breathing
  Height stance = Height::kMid;   // from the taunt parameters
  std::optional<Height> outcome;  // from the outcome parameters
};

Pose ComputePose(const PoseInput& in);

// The stance and outcome heights from a fighter animator's parameters
// ("highTaunt", "midAttack", "lowHitDie", ...).
Height StanceFromParams(const platform::Animator& animator);
std::optional<Height> OutcomeFromParams(const platform::Animator& animator);

}  // namespace client
