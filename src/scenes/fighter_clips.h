#pragma once

// The duel fighters' animation controllers and the opponent's tell, as
// scene data: one controller per character and side.

#include <memory>
#include <string>

#include "platform/anim/anim_controller.h"

namespace scenes {

enum class Character { kHitori, kIbara, kMai, kNagatomo, kDummy };
enum class Side { kPlayer, kOpponent };

inline constexpr Character kAllCharacters[] = {Character::kHitori, Character::kIbara, Character::kMai,
                                               Character::kNagatomo, Character::kDummy};

// "hitori", "ibara", ... (the look is "fighter." followed by it).
const char* CharacterName(Character c);

// Intro, the three taunt stances, and for every height the draw, the landed
// strike, the hit taken, the dying fall and the finishing blow, then the
// fighter's rest: down for good, or the victory that leaves for the results.
std::shared_ptr<const platform::AnimController> FighterClips(Character c, Side side);

// The tell: the sword-draw cue, then it hides itself.
std::shared_ptr<const platform::AnimController> TellClips();

// The round clock's display: one state per stage.
std::shared_ptr<const platform::AnimController> ClockClips();

}  // namespace scenes
