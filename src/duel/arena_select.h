#pragma once

#include <array>
#include <string>

#include "duel/arena_choice.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// Decides which of the four arenas a match is fought in and tells the
// fighters (footstep floor, crowd sounds, ambience).
class ArenaSelect : public platform::Behaviour<ArenaSelect>, public ArenaChoice {
 public:
  static constexpr const char* kTypeName = "ArenaSelect";

  ArenaSelect();

  void Start() override;

  void SelectArena();
  void SelectDojo();
  void SelectWoods();
  void SelectDocks();

  static void Bind(platform::Binder<ArenaSelect>& b);

  platform::Ref<platform::GameObject> arena0, arena1, arena2;
  platform::Ref<platform::GameObject> dojo, woods, docks;
  std::array<std::string, 4> levels;

 private:
  enum class Which { kCrowd, kDojo, kWoods, kDocks };
  void Show(Which which);
};

}  // namespace duel
