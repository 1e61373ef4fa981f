#pragma once

#include "leaderboard/flow_member.h"

namespace leaderboard {

// The SHIKATSU leaderboard after a SHIKATSU match: asks for a display name
// when the account has none, reports the streak and shows the 10 rows
// around the player, the player's own row marked. Its scene's
// LeaderboardMenu owns the next and exit buttons.
class LeaderboardController : public FlowMember<LeaderboardController> {
 public:
  static constexpr const char* kTypeName = "LeaderboardController";

  static const FlowSettings& Flow();
  static const Reactions<LeaderboardController>& ReactionTable();
  static void Bind(platform::Binder<LeaderboardController>& b);

  platform::Ref<platform::GameObject> nextButton, exitButton, submitButton;
  platform::Ref<platform::GameObject> rowTemplate, rowsParent;
  platform::Ref<platform::GameObject> nameWindow, leaderboardWindow;
  platform::Ref<platform::TextInput> nameInput;
};

}  // namespace leaderboard
