#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace quest {

// The rest step: a full heal the moment it shows, then the node completes.
class NodeLevelUp : public platform::Behaviour<NodeLevelUp> {
 public:
  static constexpr const char* kTypeName = "NodeLevelUp";

  void OnEnable() override;

  void HealButton();
  void PlusHealthButton();
  void PlusPowButton();
  void NextStep();

  static void Bind(platform::Binder<NodeLevelUp>& b);

  bool levelUpGiven = false;
  platform::Ref<platform::Animator> anim;
  // Shown over the map with the points healed; it rises and hides itself.
  platform::Ref<platform::GameObject> healText;

 private:
  void Reward();
};

}  // namespace quest
