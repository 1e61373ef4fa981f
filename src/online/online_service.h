#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace platform {
class MultiplayerService;
}  // namespace platform

namespace online {

// The multiplayer service of this engine (null when the game runs without one).
platform::MultiplayerService* Service(platform::Engine& engine);

// Whether this device plays player one of the duel: the room's first player
// in join order, away or not. The relay hands the master client on while the
// master is away for the player time-to-live, and does not hand it back; the
// duel keeps its roles through such a drop, so the match scene asks this
// rather than the current master. Outside a room: false.
bool IsPlayerOne(platform::Engine& engine);

// The online pieces find each other by type while a reference is missing:
// networked objects appear late, and again after a rejoin.
template <class T>
void FindWhileMissing(platform::Engine& engine, platform::Ref<T>& ref) {
  if (!ref) ref = engine.FindFirst<T>();
}

// A copy of a template still refers to the template's own parts: the part of
// the same name in `root`'s subtree, when the reference points outside it.
platform::GameObject* OwnPart(platform::GameObject& root, platform::GameObject* part);
inline void AimAtOwnPart(platform::GameObject& root, platform::Ref<platform::GameObject>& ref) {
  if (auto* part = ref.get()) ref = OwnPart(root, part);
}
template <class C>
void AimAtOwnPart(platform::GameObject& root, platform::Ref<C>& ref) {
  C* component = ref.get();
  if (!component) return;
  platform::GameObject* part = OwnPart(root, &component->gameObject());
  ref = part ? part->template GetComponent<C>() : nullptr;
}

}  // namespace online
