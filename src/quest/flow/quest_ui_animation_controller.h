#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
}  // namespace platform

namespace quest {

// An animated screen step: the panel cue as it shows, the node's next step
// from its clip.
class QuestUIAnimationController : public platform::Behaviour<QuestUIAnimationController> {
 public:
  static constexpr const char* kTypeName = "QuestUIAnimationController";

  void OnEnable() override;
  void NextStep();

  static void Bind(platform::Binder<QuestUIAnimationController>& b) {
    b.Op("NextStep", &QuestUIAnimationController::NextStep);
  }

  platform::Ref<platform::Animator> anim;
};

}  // namespace quest
