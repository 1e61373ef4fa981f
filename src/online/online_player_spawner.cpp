/*
 * Spawns the duel's networked objects in two stages. Start calls SpawnPlayer if the service is
 * connected, which creates what this device can supply at once. Update then waits, on player one's
 * device, for player two's relay to show a character flag and spawns that fighter a single time,
 * with playerTwoSpawned as the latch.
 */
#include "online/online_player_spawner.h"

#include "core/game_manager.h"
#include "online/online_service.h"
#include "online/online_spawn.h"
#include "online/online_timer_controllers.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/multiplayer_service.h"

namespace online {

void Online_PlayerSpawner::Start() {
  auto* service = Service(engine());
  if (service && service->IsConnected()) SpawnPlayer();
}

void Online_PlayerSpawner::SpawnPlayer() {
  platform::Engine& e = engine();
  // Player two's device stops after its relay; its fighter is created by player one's device in
  // Update, from the flags that relay streams.
  if (!IsPlayerOne(e)) {
    SpawnNetworked(e, playerTwoTimerController.get(), spawnPoint.get());
    return;
  }
  SpawnNetworked(e, playerOneTimerController.get(), spawnPoint.get());
  SpawnNetworked(e, canvas.get(), spawnPoint.get());
  const auto* gm = core::GameManager::_instance.get(engine());
  if (!gm) return;
  const std::pair<bool, platform::GameObject*> fighters[] = {{gm->selectedHitori, katanaTemplate01.get()},
                                                             {gm->selectedIbara, daggerTemplate01.get()},
                                                             {gm->selectedMai, longswordTemplate01.get()},
                                                             {gm->selectedNagatomo, staffTemplate01.get()},
                                                             {gm->selectedDummy, dummyTemplate01.get()}};
  // The loop does not stop at the first match, so it relies on the game manager holding one
  // selection at a time.
  for (const auto& [selected, fighter] : fighters) {
    if (selected) SpawnNetworked(e, fighter, spawnPoint.get());
  }
}

void Online_PlayerSpawner::Update() {
  platform::Engine& e = engine();
  FindWhileMissing(e, p2TimerController);
  const Online_PlayerTwoTimerController* relay = p2TimerController.get();
  if (playerTwoSpawned || !IsPlayerOne(e) || !relay) return;
  const std::pair<bool, platform::GameObject*> fighters[] = {{relay->P2Katana, katanaTemplate02.get()},
                                                             {relay->P2Daggers, daggerTemplate02.get()},
                                                             {relay->P2Longsword, longswordTemplate02.get()},
                                                             {relay->P2Staff, staffTemplate02.get()},
                                                             {relay->P2Dummy, dummyTemplate02.get()}};
  // While no flag is set the loop falls through without latching, and the next frame tries again.
  // With only P2Longsword set, the first two entries are skipped, longswordTemplate02 is spawned
  // and the latch stops later frames from adding another.
  for (const auto& [chosen, fighter] : fighters) {
    if (!chosen) continue;
    SpawnNetworked(e, fighter, spawnPoint.get());
    playerTwoSpawned = true;
    return;
  }
}

void Online_PlayerSpawner::Bind(platform::Binder<Online_PlayerSpawner>& b) {
  b.Op("SpawnPlayer", &Online_PlayerSpawner::SpawnPlayer);
  b.Field("playerTwoSpawned", &Online_PlayerSpawner::playerTwoSpawned);
}

}  // namespace online
