#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform {
class GameObject;
}

namespace quest {

// A pop-up label that rises from its home and hides itself after `resetTime`.
// Hiding and showing it again restarts it from home.
class CritTextBehavior : public platform::Behaviour<CritTextBehavior> {
 public:
  static constexpr const char* kTypeName = "CritTextBehavior";

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static void Bind(platform::Binder<CritTextBehavior>& b);

  platform::Vec3 homePosition;
  float resetTimer = 0;
  float resetTime = 0.9f;
  float moveSpeed = 80;

 private:
  bool homeKept_ = false;
};

// Shows a pop-up from the start, even if it is still showing.
void Replay(platform::GameObject* popUp);

}  // namespace quest
