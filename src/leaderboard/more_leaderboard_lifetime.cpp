/*
 * Supplies the settings that make the shared flow report onlineLifetimeWins, then fetch the top
 * list with the rating statistic beside each value.
 */
#include "leaderboard/more_leaderboard_lifetime.h"

#include "core/game_manager.h"
#include "net/rating.h"

namespace leaderboard {

const FlowSettings& More_LeaderboardLifetime::Flow() {
  static const FlowSettings settings{
      .statistic = "Online_Lifetime_Wins",
      .alsoStatistic = net::kRatingStatistic,
      .value = [](const core::GameManager& gm) { return gm.onlineLifetimeWins; },
      .list = ListKind::kTop,
  };
  return settings;
}

}  // namespace leaderboard
