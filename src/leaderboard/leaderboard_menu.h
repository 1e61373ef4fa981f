#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace leaderboard {

// The next and exit buttons of the SHIKATSU leaderboard after a match: Next
// fights on in the arena with the run as it is, Exit ends the run and
// returns to the main menu.
class LeaderboardMenu : public platform::Behaviour<LeaderboardMenu> {
 public:
  static constexpr const char* kTypeName = "LeaderboardMenu";

  void Next();
  void Exit();
  void LoadArenaScene();
  void LoadMainMenu();

  static void Bind(platform::Binder<LeaderboardMenu>& b);

  platform::Ref<platform::GameObject> leaderboardDisplay;
  platform::Ref<platform::GameObject> nextButton, exitButton;
  platform::Ref<platform::GameObject> screenSwipe;
  std::string arenaScene, mainMenuScene;
  float loadTime = 0.5f;
};

}  // namespace leaderboard
