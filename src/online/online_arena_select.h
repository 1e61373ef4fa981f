#pragma once

#include <array>
#include <string>

#include "duel/arena_choice.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/multiplayer/state_stream.h"

namespace platform {
class GameObject;
}

namespace online {

// Draws one of the four arenas on player one's device, creates its scenery
// through the multiplayer service and streams the choice; the other device
// plays the arena's ambience once the choice arrives.
class Online_ArenaSelect : public platform::Behaviour<Online_ArenaSelect>,
                           public duel::ArenaChoice,
                           public platform::StateStreamObserver {
 public:
  static constexpr const char* kTypeName = "Online_ArenaSelect";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnStateStream(platform::StateStream& stream) override;

  void SelectArena();
  void SelectDojo();
  void SelectWoods();
  void SelectDocks();
  void PlayArenaSound();
  void PlayDojoSound();
  void PlayWoodsSound();
  void PlayDocksSound();

  static void Bind(platform::Binder<Online_ArenaSelect>& b);

  platform::Ref<platform::GameObject> arenaHolder, dojo, woods, docks;
  bool playedMusic = false;
  // Where the scenery is created.
  platform::Ref<platform::GameObject> spawnPoint;
  std::array<std::string, 4> levels;

 private:
  enum class Which { kCrowd, kDojo, kWoods, kDocks };
  void Choose(Which which, platform::GameObject* scenery);
};

}  // namespace online
