#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace tutorial {

// The dojo's pause menu: pauses and resumes like the arena's, and leaves for
// the main menu without storing anything or completing the tutorial.
class PausedControllerTutorial : public platform::Behaviour<PausedControllerTutorial> {
 public:
  static constexpr const char* kTypeName = "PausedControllerTutorial";

  void PauseButton();
  void ResumeButton();
  void ExitButton();
  void LoadMainMenu();

  static void Bind(platform::Binder<PausedControllerTutorial>& b);

  platform::Ref<platform::GameObject> tauntBar, attackBar, pauseScreen, pauseButton, screenSwipe, canvas;
  platform::Ref<platform::GameObject> tutorialMaster, tutorialPlayer;
  std::string mainMenuScene = "MainMenu";
  float loadTime = 0.5f;
};

}  // namespace tutorial
