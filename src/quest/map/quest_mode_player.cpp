/*
 * Eases the token toward a target point each frame; UpdatePosition moves only the target to the
 * current node, PlaceAt moves token and target together.
 */
#include "quest/map/quest_mode_player.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "quest/map/node.h"
#include "quest/progress/quest_mode_manager.h"

namespace quest {
namespace {

platform::Vec3 Approach(platform::Vec3 p, platform::Vec3 t, float k) {
  return {p.x + (t.x - p.x) * k, p.y + (t.y - p.y) * k, p.z + (t.z - p.z) * k};
}

}  // namespace

bool IsToken(const platform::Collider2D& other) { return other.gameObject().tag() == "Player"; }

void QuestModePlayer::Awake() { instance.Set(*this); }

// Keeps the token still until a target is set.
void QuestModePlayer::Start() { targetPoint = gameObject().localPosition; }

void QuestModePlayer::Update() {
  // At speed 5 a 0.1 s frame covers half the remaining distance; a 0.3 s frame would give 1.5, and
  // the clamp stops it from overshooting.
  const float k = std::clamp(moveSpeed * engine().deltaTime(), 0.f, 1.f);
  gameObject().localPosition = Approach(gameObject().localPosition, targetPoint, k);
}

void QuestModePlayer::UpdatePosition() {
  auto* manager = QuestModeManager::instance.get(engine());
  Node* node = manager ? manager->currentNode.get() : nullptr;
  if (node) targetPoint = node->gameObject().WorldPosition();
}

void QuestModePlayer::PlaceAt(platform::Vec3 position) {
  gameObject().localPosition = position;
  // Otherwise the next Update would pull the token back toward its former target.
  targetPoint = position;
}

void QuestModePlayer::Bind(platform::Binder<QuestModePlayer>& b) {
  b.Op("UpdatePosition", &QuestModePlayer::UpdatePosition).Field("moveSpeed", &QuestModePlayer::moveSpeed);
}

}  // namespace quest
