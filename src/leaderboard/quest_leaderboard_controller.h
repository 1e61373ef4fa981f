#pragma once

#include "leaderboard/match_leaderboard_screen.h"

namespace leaderboard {

// The quest leaderboard (opponents defeated): fetches the 10 rows around the
// player straight from its login reply and reports nothing itself; the quest
// map's QuestScorelyManager does. Its name window is offered to the scene's
// controls but never opened by its own flow.
class QuestLeaderboardController
    : public FlowMember<QuestLeaderboardController, MatchLeaderboardScreen, MatchLeaderboardScreen> {
 public:
  static constexpr const char* kTypeName = "QuestLeaderboardController";

  static const FlowSettings& Flow();
  static const Reactions<MatchLeaderboardScreen>& ReactionTable();
  static void Bind(platform::Binder<QuestLeaderboardController>& b) { BindScreen(b); }
};

}  // namespace leaderboard
