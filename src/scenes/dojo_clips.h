#pragma once

// The dojo's animation controllers: the master's lesson loop and the two
// fighters' exchange clips.

#include <memory>
#include <string>

#include "platform/anim/anim_controller.h"

namespace scenes {

// Opening, then per round: watch the countdown, judge once after it, praise
// or scold, instruct and restart the clock; after the last sparring hit the
// closing bow, which leaves for the main menu.
std::shared_ptr<platform::AnimController> DojoMasterClips();

// A dojo fighter: taunt stances and the exchange clips. No clip records a
// match result: the dojo is left through the master's closing.
std::shared_ptr<platform::AnimController> DojoFighterClips(std::string name);

}  // namespace scenes
