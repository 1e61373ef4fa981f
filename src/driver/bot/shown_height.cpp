/*
 * Reads a fighter's height off its animator; params is indexed by each height's enum value, so its
 * order must match the enum.
 */
#include "driver/bot/shown_height.h"

#include "platform/anim/animator.h"

namespace driver::bot {

std::optional<duel::Height> ShownHeight(const platform::Animator* anim, const char* const (&params)[3]) {
  if (!anim) return std::nullopt;
  for (duel::Height h : duel::kHeights) {
    if (anim->GetBool(params[static_cast<int>(h)])) return h;
  }
  return std::nullopt;
}

}  // namespace driver::bot
