/*
 * Shows and hides the pause screen and offers two ways out: ExitButton hands over to LeaveQuest,
 * LoadMainMenu loads the menu scene directly.
 */
#include "quest/map/quest_pause_controller.h"

#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "quest/flow/quest_transition_controller.h"

namespace quest {

void QuestPauseController::PauseButton() { core::SetActiveAll({pauseScreen.get()}, true); }

void QuestPauseController::ResumeButton() { core::SetActiveAll({pauseScreen.get()}, false); }

// LeaveQuest receives this component; the pause screen is not hidden here first.
void QuestPauseController::ExitButton() { LeaveQuest(*this); }

void QuestPauseController::LoadMainMenu() { engine().LoadScene(kMainMenuScene); }

void QuestPauseController::Bind(platform::Binder<QuestPauseController>& b) {
  b.Op("PauseButton", &QuestPauseController::PauseButton)
      .Op("ResumeButton", &QuestPauseController::ResumeButton)
      .Op("ExitButton", &QuestPauseController::ExitButton)
      .Op("LoadMainMenu", &QuestPauseController::LoadMainMenu);
}

}  // namespace quest
