/*
 * Runs the optional stop and clear steps, hides the given objects and starts the transition, in
 * that order. A missing audio or game manager skips its step, so the player can still leave.
 */
#include "leaderboard/leave_screen.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/screen_transition.h"

namespace leaderboard {

void LeaveScreen(platform::Component& screen, LeaveSteps steps, std::initializer_list<platform::GameObject*> hide,
                 platform::GameObject* screenSwipe, std::string_view loadOp, float loadTime) {
  if (steps.stopArenaSounds) {
    if (auto* audio = core::AudioManager::instance.get(screen.engine())) {
      audio->StopCrowdSources();
      audio->StopAmbienceSources();
    }
  }
  if (steps.clearRun) {
    // The run is cleared before the transition starts, so it is already gone when the next scene
    // loads.
    if (auto* gm = core::GameManager::_instance.get(screen.engine())) gm->ClearRun();
  }
  core::SetActiveAll(hide, false);
  core::PlayScreenTransition(screen, screenSwipe, loadOp, loadTime);
}

}  // namespace leaderboard
