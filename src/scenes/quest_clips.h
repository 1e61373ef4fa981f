#pragma once

// The quest's animation controllers, as scene data: the battle fighters, the
// map's node icons, the rest panel and the animated steps.

#include <memory>

#include "platform/anim/anim_controller.h"
#include "scenes/fighter_clips.h"

namespace scenes {

// A quest fighter: intro, a guard (the opponent's three stances), and per
// height the landed strike (the player's opens the critical-hit window before
// the blow), the hit taken and the draw; then the fall that ends the battle.
std::shared_ptr<const platform::AnimController> QuestFighterClips(Character c, Side side);

// A node's icon: its kind, glowing while it may be picked.
std::shared_ptr<const platform::AnimController> NodeIconClips();

// The rest panel, which slides out once a reward is taken.
std::shared_ptr<const platform::AnimController> LevelUpPanelClips();

// An animated step that hands over to the node's next step when it ends.
std::shared_ptr<const platform::AnimController> StepBannerClips(const char* name, float seconds);

// The critical-hit window of the player's strike, in seconds into the clip.
inline constexpr float kCritWindowOpens = 0.15f, kCritWindowCloses = 0.75f;

}  // namespace scenes
