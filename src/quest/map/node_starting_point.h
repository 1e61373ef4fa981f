#pragma once

#include "platform/engine/component.h"

namespace quest {

// Where the token stands when a map begins; tells the manager which map is active.
class NodeStartingPoint : public platform::Behaviour<NodeStartingPoint> {
 public:
  static constexpr const char* kTypeName = "NodeStartingPoint";

  void OnEnable() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

  static void Bind(platform::Binder<NodeStartingPoint>& b) { b.Field("mapID", &NodeStartingPoint::mapID); }

  int mapID = 0;
};

}  // namespace quest
