#pragma once

#include <string_view>

#include "client/fighter_pose.h"
#include "client/painter.h"
#include "platform/engine/math.h"

namespace client {

enum class Weapon { kKatana, kDaggers, kLongsword, kStaff, kBokken };
enum class Hair { kTopknot, kPonytail, kLong, kBald, kSack };

// How one character looks: cloth, skin, hair and weapon.
struct FighterStyle {
  SDL_Color skin, hair, top, bottom, sash, accent, metal;
  float bulk = 1;  // body width
  Weapon weapon = Weapon::kKatana;
  Hair hairStyle = Hair::kTopknot;
  bool beard = false;
  bool headband = false;
};

// The style of a "fighter.<name>" look; unknown names get Hitori's cut in grey.
FighterStyle StyleFor(std::string_view look);

// Draws a fighter standing on `groundY` at `x`, `height` tall, facing right
// (or left when `flip`), in `pose`. `clock` animates cloth and hair.
void DrawFighter(Painter& painter, const FighterStyle& style, const Pose& pose, float x, float groundY, float height,
                 bool flip, platform::Color tint, double clock);

}  // namespace client
