/*
 * Plays a random panel cue each time the step is enabled and passes the clip's end to the current
 * node.
 */
#include "quest/flow/quest_ui_animation_controller.h"

#include "core/sound_cue_relays.h"
#include "platform/engine/engine.h"
#include "quest/map/node.h"

namespace quest {

void QuestUIAnimationController::OnEnable() { core::PlayRandomCue(engine(), core::Cue::kQuestPanel); }

void QuestUIAnimationController::NextStep() { AdvanceCurrentNode(engine()); }

}  // namespace quest
