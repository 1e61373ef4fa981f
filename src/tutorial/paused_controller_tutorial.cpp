#include "tutorial/paused_controller_tutorial.h"

#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tutorial/dojo_ambience.h"

namespace tutorial {

void PausedControllerTutorial::PauseButton() {
  engine().SetTimeScale(0);
  core::SetActiveAll({pauseScreen.get()}, true);
  core::SetActiveAll({pauseButton.get(), tauntBar.get(), attackBar.get()}, false);
}

void PausedControllerTutorial::ResumeButton() {
  engine().SetTimeScale(1);
  core::SetActiveAll({pauseScreen.get()}, false);
  core::SetActiveAll({pauseButton.get(), tauntBar.get(), attackBar.get()}, true);
}

void PausedControllerTutorial::ExitButton() {
  engine().SetTimeScale(1);
  StopDojoAmbience();
  // Hiding the master also stops its clips, so no judgement can land while
  // the swipe plays: leaving this way stores nothing.
  core::SetActiveAll({canvas.get(), tutorialMaster.get(), tutorialPlayer.get()}, false);
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadMainMenu", loadTime);
}

void PausedControllerTutorial::LoadMainMenu() { engine().LoadScene(mainMenuScene); }

void PausedControllerTutorial::Bind(platform::Binder<PausedControllerTutorial>& b) {
  b.Op("PauseButton", &PausedControllerTutorial::PauseButton)
      .Op("ResumeButton", &PausedControllerTutorial::ResumeButton)
      .Op("ExitButton", &PausedControllerTutorial::ExitButton)
      .Op("LoadMainMenu", &PausedControllerTutorial::LoadMainMenu);
  b.Field("mainMenuScene", &PausedControllerTutorial::mainMenuScene)
      .Field("loadTime", &PausedControllerTutorial::loadTime);
}

}  // namespace tutorial
