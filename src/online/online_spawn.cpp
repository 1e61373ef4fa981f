/*
 * Spawns by name: the template supplies only its name, which the service must be able to resolve.
 */
#include "online/online_spawn.h"

#include "online/online_service.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/multiplayer_service.h"

namespace online {

platform::GameObject* SpawnNetworked(platform::Engine& engine, const platform::GameObject* templateObject,
                                     const platform::GameObject* spawnPoint) {
  auto* service = Service(engine);
  if (!service || !templateObject) return nullptr;
  // A missing spawn point does not stop the spawn; the default position and no turn are used.
  const platform::Vec3 at = spawnPoint ? spawnPoint->localPosition : platform::Vec3{};
  const float turn = spawnPoint ? spawnPoint->rotationZ : 0.0f;
  return service->Instantiate(templateObject->name(), at, turn, 0);
}

}  // namespace online
