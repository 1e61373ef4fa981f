/*
 * Passes a swipe step's NextStep on to the current node.
 */
#include "quest/quest_screen_swipe.h"

#include "quest/node.h"

namespace quest {

void QuestScreenSwipe::NextStep() { AdvanceCurrentNode(engine()); }

}  // namespace quest
