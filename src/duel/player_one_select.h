#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// Shows the player's chosen character in the arena.
class PlayerOneSelect : public platform::Behaviour<PlayerOneSelect> {
 public:
  static constexpr const char* kTypeName = "PlayerOneSelect";

  void Start() override;

  platform::Ref<platform::GameObject> hitori, ibara, mai, nagatomo, dummy;
};

}  // namespace duel
