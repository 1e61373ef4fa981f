/*
 * Works out this device's side from the room's actor numbers, and moves references from a
 * template's parts to those of its copy.
 */
#include "online/online_service.h"

#include "platform/engine/engine.h"
#include "platform/multiplayer/multiplayer_service.h"

namespace online {

platform::MultiplayerService* Service(platform::Engine& engine) { return engine.Get<platform::MultiplayerService>(); }

bool IsPlayerOne(platform::Engine& engine) {
  auto* service = Service(engine);
  const platform::Room* room = service ? service->CurrentRoom() : nullptr;
  const platform::Player* local = service ? service->LocalPlayer() : nullptr;
  if (!room || !local || room->players.empty()) return false;
  // Actor numbers grow in join order and are never reused in a room.
  int first = room->players.front().actorNumber;
  // The list need not be sorted: with actors 3 and 2, first ends at 2, so the device with actor 3
  // is not player one.
  for (const auto& p : room->players) first = p.actorNumber < first ? p.actorNumber : first;
  return local->actorNumber == first;
}

// The part must not be null. One already under root is returned unchanged.
platform::GameObject* OwnPart(platform::GameObject& root, platform::GameObject* part) {
  for (const platform::GameObject* o = part; o; o = o->parent()) {
    if (o == &root) return part;
  }
  if (part->name() == root.name()) return &root;
  return root.FindInChildren(part->name(), true);
}

}  // namespace online
