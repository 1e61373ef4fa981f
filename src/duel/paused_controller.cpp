/*
 * Switches a running match between play and pause by setting the engine's time scale and swapping
 * the controls for the pause screen. ExitButton also ends the run and leaves through the
 * transition, which gets LoadMainMenu by its registered name.
 */
#include "duel/paused_controller.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/engine.h"

namespace duel {

void PausedController::ShowControls(bool controls) {
  core::SetActiveAll({pauseScreen.get()}, !controls);
  core::SetActiveAll({pauseButton.get(), tauntBar.get(), attackBar.get()}, controls);
}

void PausedController::PauseButton() {
  engine().SetTimeScale(0);
  ShowControls(false);
}

void PausedController::ResumeButton() {
  engine().SetTimeScale(1);
  ShowControls(true);
}

void PausedController::ExitButton() {
  // Time runs again first, so that the freeze is not carried into the transition and the main
  // menu.
  engine().SetTimeScale(1);
  if (auto* audio = core::AudioManager::instance.get(engine())) {
    audio->StopCrowdSources();
    audio->StopAmbienceSources();
  }
  if (auto* gm = core::GameManager::_instance.get(engine())) gm->ClearRun();
  HideMatch();
  core::PlayScreenTransition(*this, screenSwipe.get(), "LoadMainMenu", loadTime);
}

void PausedController::LoadMainMenu() { engine().LoadScene(mainMenuScene); }

void PausedController::Bind(platform::Binder<PausedController>& b) { BindPause(b); }

}  // namespace duel
