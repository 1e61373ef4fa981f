#pragma once

#include "leaderboard/flow_member.h"

namespace leaderboard {

// The quest leaderboard (opponents defeated): fetches the 10 rows around the
// player straight from its login reply and reports nothing itself; the quest
// map's QuestScorelyManager does. Its name window is offered to the scene's
// controls but never opened by its own flow.
class QuestLeaderboardController : public FlowMember<QuestLeaderboardController> {
 public:
  static constexpr const char* kTypeName = "QuestLeaderboardController";

  static const FlowSettings& Flow();
  static const Reactions<QuestLeaderboardController>& ReactionTable();
  static void Bind(platform::Binder<QuestLeaderboardController>& b);

  platform::Ref<platform::GameObject> nextButton, exitButton, submitButton;
  platform::Ref<platform::GameObject> rowTemplate, rowsParent;
  platform::Ref<platform::GameObject> nameWindow, leaderboardWindow;
  platform::Ref<platform::TextInput> nameInput;
};

}  // namespace leaderboard
