#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace leaderboard {

// A back button from a leaderboard display to the More menu; it ends the
// local run on the way.
class LeaderboardFromMoreMenu : public platform::Behaviour<LeaderboardFromMoreMenu> {
 public:
  static constexpr const char* kTypeName = "LeaderboardFromMoreMenu";

  void Back();
  void LoadMoreMenuScene();

  static void Bind(platform::Binder<LeaderboardFromMoreMenu>& b);

  platform::Ref<platform::GameObject> leaderboardDisplay;
  platform::Ref<platform::GameObject> backButton;
  platform::Ref<platform::GameObject> screenSwipe;
  std::string moreMenuScene;
  float loadTime = 0.5f;
};

}  // namespace leaderboard
