#pragma once

#include "duel/paused_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace tutorial {

// The dojo's pause menu: pauses and resumes as the arena's does, and leaves
// for the main menu without storing anything or completing the tutorial.
class PausedControllerTutorial : public platform::Behaviour<PausedControllerTutorial, duel::PausedController> {
 public:
  static constexpr const char* kTypeName = "PausedControllerTutorial";

  void ExitButton() override;

  static void Bind(platform::Binder<PausedControllerTutorial>& b) { BindPause(b); }

  platform::Ref<platform::GameObject> tutorialMaster, tutorialPlayer;
};

}  // namespace tutorial
