#pragma once

#include <string>

#include "leaderboard/flow_member.h"

namespace leaderboard {

// The online win-streak board after the online match results: reports the
// current streak, shows the 10 rows around the player, each with its
// player's rating, the own row marked; Next leads to the lifetime-wins board, Exit to the lobby.
class Online_Leaderboard_WinStreak_Controller : public FlowMember<Online_Leaderboard_WinStreak_Controller> {
 public:
  static constexpr const char* kTypeName = "Online_Leaderboard_WinStreak_Controller";

  void Next();
  void Exit();
  void LoadLeaderboardLifetimeWinsScene();
  void LoadConnectMenuScene();

  static const FlowSettings& Flow();
  static const Reactions<Online_Leaderboard_WinStreak_Controller>& ReactionTable();
  static void Bind(platform::Binder<Online_Leaderboard_WinStreak_Controller>& b);

  platform::Ref<platform::GameObject> nextButton, exitButton;
  platform::Ref<platform::GameObject> rowTemplate, rowsParent;
  platform::Ref<platform::GameObject> leaderboardWindow;
  platform::Ref<platform::GameObject> screenSwipe;
  std::string leaderboardLifetimeWinsScene, connectMenuScene;
  float loadTime = 0.5f;
};

}  // namespace leaderboard
