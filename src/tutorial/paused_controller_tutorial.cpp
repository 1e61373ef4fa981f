#include "tutorial/paused_controller_tutorial.h"

#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tutorial/dojo_ambience.h"

namespace tutorial {

void PausedControllerTutorial::ExitButton() {
  engine().SetTimeScale(1);
  StopDojoAmbience(engine());
  // Hiding the master also stops its clips, so no judgement can land while
  // the swipe plays: leaving this way stores nothing.
  core::SetActiveAll({canvas.get(), tutorialMaster.get(), tutorialPlayer.get()}, false);
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadMainMenu", loadTime);
}

}  // namespace tutorial
