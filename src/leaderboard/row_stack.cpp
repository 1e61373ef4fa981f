/*
 * Recounts from zero on each update: with spacing 40, three remaining children get y 0, 40 and 80.
 */
#include "leaderboard/row_stack.h"

#include "platform/engine/game_object.h"

namespace leaderboard {

void RowStack::Update() {
  float y = 0;
  for (const auto& child : gameObject().children()) {
    if (child->PendingDestroy()) continue;
    child->localPosition = {0, y, child->localPosition.z};
    y += spacing;
  }
}

}  // namespace leaderboard
