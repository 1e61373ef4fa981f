/*
 * Sets up the shared screen for the win-streak board: GameManager's online streak is the value,
 * the rating goes along, and the list is top-ranked.
 */
#include "leaderboard/more_leaderboard_streak.h"

#include "core/game_manager.h"
#include "net/rating.h"

namespace leaderboard {

const FlowSettings& More_LeaderboardStreak::Flow() {
  static const FlowSettings settings{
      .statistic = "Online_Highest_Win_Streak",
      .alsoStatistic = net::kRatingStatistic,
      .value = [](const core::GameManager& gm) { return gm.onlineWinStreak; },
      .list = ListKind::kTop,
  };
  return settings;
}

}  // namespace leaderboard
