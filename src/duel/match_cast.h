#pragma once

#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// What leaving a match hides: the canvas of controls and display, and the
// ten character slots (the player's five, the opponent's five). The end of
// the match and the pause menu's exit share it.
struct MatchCast {
  platform::Ref<platform::GameObject> canvas;
  platform::Ref<platform::GameObject> oneHitori, oneIbara, oneMai, oneNagatomo, oneDummy;
  platform::Ref<platform::GameObject> twoHitori, twoIbara, twoMai, twoNagatomo, twoDummy;

  void HideMatch() const;
};

}  // namespace duel
