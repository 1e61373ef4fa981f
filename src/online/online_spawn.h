#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace online {

// Creates a networked object through the service from the template of that
// object's own name, at the spawn point's position and turn, in interest
// group 0. Null when there is no service, no room or no template.
platform::GameObject* SpawnNetworked(platform::Engine& engine, const platform::GameObject* templateObject,
                                     const platform::GameObject* spawnPoint);

}  // namespace online
