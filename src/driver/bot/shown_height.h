#pragma once

#include <optional>

#include "duel/fighter_flags.h"

namespace platform {
class Animator;
}

namespace driver::bot {

// A fighter's taunt parameters, high to low, as its animator shows them.
inline constexpr const char* kTauntParams[3] = {duel::FlagName(duel::FlagKind::kTaunt, duel::Height::kHigh),
                                                duel::FlagName(duel::FlagKind::kTaunt, duel::Height::kMid),
                                                duel::FlagName(duel::FlagKind::kTaunt, duel::Height::kLow)};

// The bots see only what a player sees: the first of three height
// parameters (high, mid, low) that the animator shows; none without one.
std::optional<duel::Height> ShownHeight(const platform::Animator* anim, const char* const (&params)[3]);

}  // namespace driver::bot
