#pragma once

// Animation controllers of the menu screens.

#include <memory>
#include <string>

#include "platform/anim/anim_controller.h"

namespace scenes {

// The splash: starts the menu music early, hands over to the main menu at the end.
std::shared_ptr<const platform::AnimController> SplashClips();
inline constexpr float kSplashMusicAt = 0.4f;
inline constexpr float kSplashHandOverAt = 2.6f;
// The main-menu fighter: an idle loop and three combos raised by "combo01"-"combo03".
std::shared_ptr<const platform::AnimController> MainMenuFighterClips();
// The fighter of each rules page (1-7), showing what the page teaches.
std::shared_ptr<const platform::AnimController> RulesCharacterClips(int page);
// A fighter standing still (mode select).
std::shared_ptr<const platform::AnimController> StandingClips();
// One held pose, named as the fighter painter reads it ("Victory", "Fallen").
std::shared_ptr<const platform::AnimController> PoseClips(const std::string& pose);

}  // namespace scenes
