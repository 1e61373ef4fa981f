#include "leaderboard/quest_leaderboard_controller.h"

namespace leaderboard {

const FlowSettings& QuestLeaderboardController::Flow() {
  static const FlowSettings settings{
      .statistic = "QuestMode_OpponentsDefeated",
      .value = nullptr,  // no every-frame step: the login reply fetches
      .list = ListKind::kAroundPlayer,
  };
  return settings;
}

const Reactions<MatchLeaderboardScreen>& QuestLeaderboardController::ReactionTable() {
  using H = MatchLeaderboardScreen;
  static const Reactions<H> table{
      // The profile is asked for but not looked at.
      .loginWithName = {RequestAroundPlayer<H>()},
      .loginWithoutName = {RequestAroundPlayer<H>()},
      .nameAccepted = H::Reveal(),
      .error = H::Reveal(),
  };
  return table;
}

}  // namespace leaderboard
