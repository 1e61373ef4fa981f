/*
 * Climbs to the root by recursion, then lets each enabled look on the way back down replace the
 * layer inherited from its parent.
 */
#include "platform/ui/visual.h"

#include "platform/engine/game_object.h"

namespace platform {

std::optional<int> DrawLayerOf(const GameObject& object) {
  const GameObject* parent = object.parent();
  return DrawLayer(object.GetComponent<Visual>(), parent ? DrawLayerOf(*parent) : std::nullopt);
}

}  // namespace platform
