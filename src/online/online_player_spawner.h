#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace online {

class Online_PlayerTwoTimerController;

// Creates the duel's shared objects through the service: each device its own
// player's input relay; player one's device also the match canvas, player
// one's fighter, and player two's fighter once player two's relay tells the
// character.
class Online_PlayerSpawner : public platform::Behaviour<Online_PlayerSpawner> {
 public:
  static constexpr const char* kTypeName = "Online_PlayerSpawner";

  void Start() override;
  void Update() override;

  void SpawnPlayer();

  static void Bind(platform::Binder<Online_PlayerSpawner>& b);

  platform::Ref<platform::GameObject> spawnPoint;
  platform::Ref<platform::GameObject> canvas;
  platform::Ref<platform::GameObject> playerOneTimerController, playerTwoTimerController;
  platform::Ref<platform::GameObject> katanaTemplate01, daggerTemplate01, longswordTemplate01, staffTemplate01,
      dummyTemplate01;
  platform::Ref<platform::GameObject> katanaTemplate02, daggerTemplate02, longswordTemplate02, staffTemplate02,
      dummyTemplate02;
  platform::Ref<Online_PlayerTwoTimerController> p2TimerController;
  bool playerTwoSpawned = false;
};

}  // namespace online
