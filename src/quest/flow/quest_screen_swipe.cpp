/*
 * Hands the end of the swipe clip to the current node.
 */
#include "quest/flow/quest_screen_swipe.h"

#include "quest/map/node.h"

namespace quest {

void QuestScreenSwipe::NextStep() { AdvanceCurrentNode(engine()); }

}  // namespace quest
