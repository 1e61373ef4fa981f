#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// Grants the rewards of a completed run, the next difficulty and the next
// character, and shows their pop-ups.
class UnlockPopUp : public platform::Behaviour<UnlockPopUp> {
 public:
  static constexpr const char* kTypeName = "UnlockPopUp";

  void Start() override;

  platform::Ref<platform::GameObject> unlockCharacter, unlockDifficulty;
};

}  // namespace duel
