#pragma once

#include <string>

#include "leaderboard/flow_member.h"

namespace leaderboard {

// The online lifetime-wins board that follows the win-streak one: reports
// the lifetime wins, shows the 10 rows around the player, each with its
// player's rating, the own row marked; Next leads to the rating board, Exit
// to the lobby.
class Online_Leaderboard_LifetimeWins_Controller : public FlowMember<Online_Leaderboard_LifetimeWins_Controller> {
 public:
  static constexpr const char* kTypeName = "Online_Leaderboard_LifetimeWins_Controller";

  void Next();
  void Exit();
  void LoadRatingScene();
  void LoadConnectMenuScene();

  static const FlowSettings& Flow();
  static const Reactions<Online_Leaderboard_LifetimeWins_Controller>& ReactionTable();
  static void Bind(platform::Binder<Online_Leaderboard_LifetimeWins_Controller>& b);

  platform::Ref<platform::GameObject> nextButton, exitButton;
  platform::Ref<platform::GameObject> rowTemplate, rowsParent;
  platform::Ref<platform::GameObject> leaderboardWindow;
  platform::Ref<platform::GameObject> screenSwipe;
  std::string ratingScene, connectMenuScene;
  float loadTime = 0.5f;
};

}  // namespace leaderboard
