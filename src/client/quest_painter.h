#pragma once

#include <string_view>

#include "client/painter.h"
#include "platform/engine/math.h"

// The quest's own looks: the map's ground, its paths and node icons, the
// starting point and the player's token, the critical-hit button and the
// step banners. Each takes the object's centre and logical size.
namespace client::quest_look {

// What a node's icon shows, from its animator's state ("Minor", "MajorGlow", ...).
struct NodeIcon {
  enum class Kind { kMinor, kMajor, kRest } kind = Kind::kMinor;
  bool glowing = false;
};
NodeIcon IconFromState(std::string_view state);

void MapGround(Painter& p, float x, float y, float w, float h, platform::Color tint);
// A path between two nodes: an object `w` long, turned by `degrees`.
void Edge(Painter& p, float x, float y, float w, float h, float degrees);
void Node(Painter& p, float x, float y, float size, const NodeIcon& icon, bool boss, double clock);
// The two parts of a node: the pulsing glow of a node that may be picked,
// drawn beneath the disc with its mark, which moves not at all.
void NodeGlow(Painter& p, float x, float y, float size, double clock);
void NodeDisc(Painter& p, float x, float y, float size, const NodeIcon& icon, bool boss);
// The logical rectangles that a node's disc and a path are drawn within.
SDL_FRect NodeDiscBounds(float x, float y, float size);
SDL_FRect EdgeBounds(float x, float y, float w, float h, float degrees);
// A node's icon as the map's guide explains it: lit, without the glow.
void KeyIcon(Painter& p, float x, float y, float size, NodeIcon::Kind kind, bool boss);
void StartingPoint(Painter& p, float x, float y, float size);
void Token(Painter& p, float x, float y, float size, double clock);
void CritButton(Painter& p, float x, float y, float w, float h, double clock, bool pressed);
void Banner(Painter& p, float x, float y, float w, float h, platform::Color tint);

}  // namespace client::quest_look
