#pragma once

#include "leaderboard/flow_member.h"

namespace leaderboard {

// What the SHIKATSU and quest leaderboards share: the 10 rows around the
// player, a name window, the next and exit buttons that their scene's
// LeaderboardMenu owns, and an accepted name or an error opening the board.
// They differ by statistic and by what a login reply does.
class MatchLeaderboardScreen : public BackendClientFlow {
 public:
  platform::Ref<platform::GameObject> nextButton, exitButton, submitButton;
  platform::Ref<platform::GameObject> rowTemplate, rowsParent;
  platform::Ref<platform::GameObject> nameWindow, leaderboardWindow;
  platform::Ref<platform::TextInput> nameInput;

  // The board opened: after an accepted name, and after an error so the
  // player can always leave.
  static const std::vector<Step<MatchLeaderboardScreen>>& Reveal();

  template <class T>
  static void BindScreen(platform::Binder<T>& b) {
    BindFlowFields(b);
    b.Op("Login", &T::Login)
        .Op("SubmitNameButton", &T::SubmitNameButton)
        .Op("GetLeaderboard", &T::GetLeaderboard)
        .Op("GetLeaderboardAroundPlayer", &T::GetLeaderboardAroundPlayer);
  }
};

}  // namespace leaderboard
