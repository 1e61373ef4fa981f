#pragma once

#include <string>

#include "leaderboard/flow_member.h"

namespace leaderboard {

// The online rating board, last of the three after a match: shows the 10
// rows around the player by skill rating, the own row marked. It reports
// nothing (the backend rates only the matches the relay witnessed), so the
// login reply fetches. Exit leads to the lobby.
class Online_Leaderboard_Rating_Controller : public FlowMember<Online_Leaderboard_Rating_Controller> {
 public:
  static constexpr const char* kTypeName = "Online_Leaderboard_Rating_Controller";

  void Exit();
  void LoadConnectMenuScene();

  static const FlowSettings& Flow();
  static const Reactions<Online_Leaderboard_Rating_Controller>& ReactionTable();
  static void Bind(platform::Binder<Online_Leaderboard_Rating_Controller>& b);

  platform::Ref<platform::GameObject> exitButton;
  platform::Ref<platform::GameObject> rowTemplate, rowsParent;
  platform::Ref<platform::GameObject> leaderboardWindow;
  platform::Ref<platform::GameObject> screenSwipe;
  std::string connectMenuScene;
  float loadTime = 0.5f;
};

}  // namespace leaderboard
