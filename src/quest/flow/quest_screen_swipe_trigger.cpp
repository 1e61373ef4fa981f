/*
 * Starts the swipe once per showing; the flag drops even when no transition controller is found.
 */
#include "quest/flow/quest_screen_swipe_trigger.h"

#include "quest/flow/quest_transition_controller.h"

namespace quest {

void QuestScreenSwipeTrigger::Update() {
  if (!armed_) return;
  armed_ = false;
  if (auto* swipe = QuestTransitionController::instance.get(engine())) swipe->ActivateSwipe();
}

}  // namespace quest
