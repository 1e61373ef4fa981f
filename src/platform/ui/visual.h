#pragma once

#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform {

// How the client draws an object: a named look ("panel", "button",
// "backdrop.dojo", "fighter.hitori", ...), its size in the 1280x720 logical
// screen, a tint and a drawing layer. Scene data; the game never reads it.
class Visual : public Behaviour<Visual> {
 public:
  static constexpr const char* kTypeName = "Visual";

  Visual() = default;
  Visual(std::string lookName, float w, float h, Color tint = {}, int drawLayer = 0)
      : look(std::move(lookName)), width(w), height(h), color(tint), layer(drawLayer) {}

  std::string look;
  float width = 0, height = 0;
  Color color;
  int layer = 0;
  // Drawn mirrored (the opponent faces the player).
  bool flipX = false;
};

// The layer an object is drawn on, from its own look and the layer its
// parent is drawn on (none: nothing above it draws). An enabled look decides;
// a disabled one draws nothing and so decides nothing.
inline std::optional<int> DrawLayer(const Visual* own, std::optional<int> parentLayer) {
  return own && own->enabled ? std::optional<int>(own->layer) : parentLayer;
}
// The same rule up the hierarchy from `object`.
std::optional<int> DrawLayerOf(const GameObject& object);

}  // namespace platform
