#pragma once

#include <string>

#include "leaderboard/flow_member.h"

namespace leaderboard {

// What the three leaderboards of the More menu share: a name window for a
// player without a display name, the top 10 of their statistic, and Back to
// the leaderboard select screen. They differ only by statistic and value.
class MoreLeaderboardScreen : public BackendClientFlow {
 public:
  void Back();
  void LeaderboardSelectScene();

  platform::Ref<platform::GameObject> backButton, submitButton;
  platform::Ref<platform::GameObject> rowTemplate, rowsParent;
  platform::Ref<platform::GameObject> nameWindow, leaderboardWindow;
  platform::Ref<platform::TextInput> nameInput;
  platform::Ref<platform::GameObject> screenSwipe;
  std::string leaderboardSelectScene;
  float loadTime = 0.5f;

  static const Reactions<MoreLeaderboardScreen>& ReactionTable();

  template <class T>
  static void BindScreen(platform::Binder<T>& b) {
    BindFlowFields(b);
    b.Op("Login", &T::Login)
        .Op("SubmitNameButton", &T::SubmitNameButton)
        .Op("GetLeaderboard", &T::GetLeaderboard)
        .Op("Back", &T::Back)
        .Op("LeaderboardSelectScene", &T::LeaderboardSelectScene);
    b.Field("leaderboardSelectScene", &T::leaderboardSelectScene).Field("loadTime", &T::loadTime);
  }
};

}  // namespace leaderboard
