/*
 * Runs the quest's swipe for two uses. ActivateSwipe normally leads to NextStep, which hides the
 * overlay and advances the current node; LeaveQuest starts the same swipe but has the main menu
 * load first.
 */
#include "quest/flow/quest_transition_controller.h"

#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "quest/map/node.h"
#include "quest/music/quest_music_manager.h"

namespace quest {
namespace {

constexpr float kSwipeSeconds = 0.5f;
// Before the swipe's own node advance, so leaving never advances the node.
constexpr float kLeaveSeconds = 0.4f;

}  // namespace

void LeaveQuest(platform::Component& leaving) {
  if (auto* music = QuestMusicManager::instance.get(leaving.engine())) music->StopAllMusic();
  if (auto* swipe = QuestTransitionController::instance.get(leaving.engine())) swipe->ActivateSwipe();
  // The leaving component must answer to this name. At 0.4 seconds it comes before the swipe's
  // NextStep at 0.5.
  leaving.Invoke("LoadMainMenu", kLeaveSeconds);
}

void QuestTransitionController::Awake() { instance.Set(*this); }

void QuestTransitionController::ActivateSwipe() {
  core::PlayScreenTransition(*this, screenSwipe.get(), "NextStep", kSwipeSeconds);
}

void QuestTransitionController::NextStep() {
  // Hidden first, so the overlay does not cover the step the node shows next.
  DeactivateSwipe();
  AdvanceCurrentNode(engine());
}

void QuestTransitionController::DeactivateSwipe() { core::SetActiveAll({screenSwipe.get()}, false); }

void QuestTransitionController::Bind(platform::Binder<QuestTransitionController>& b) {
  b.Op("ActivateSwipe", &QuestTransitionController::ActivateSwipe)
      .Op("NextStep", &QuestTransitionController::NextStep)
      .Op("DeactivateSwipe", &QuestTransitionController::DeactivateSwipe);
}

}  // namespace quest
