#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/per_engine.h"

namespace platform {
class Collider2D;
}

namespace quest {

// The player's token on the map: glides toward the node the player picked.
class QuestModePlayer : public platform::Behaviour<QuestModePlayer> {
 public:
  static constexpr const char* kTypeName = "QuestModePlayer";

  static inline platform::PerEngine<QuestModePlayer> instance;

  void Awake() override;
  void Start() override;
  void Update() override;

  void UpdatePosition();
  // Places the token at once and keeps it there.
  void PlaceAt(platform::Vec3 position);

  static void Bind(platform::Binder<QuestModePlayer>& b);

  platform::Vec3 targetPoint;
  float moveSpeed = 5;
};

// Whether a trigger that touched a node or a starting point is the token's.
bool IsToken(const platform::Collider2D& other);

}  // namespace quest
