/*
 * Makes the shared flow report `wins` and fetch the top list, while the reactions come from the
 * table in MoreLeaderboardScreen.
 */
#include "leaderboard/leaderboard_from_more_controller.h"

#include "core/game_manager.h"

namespace leaderboard {

const FlowSettings& LeaderboardFromMoreController::Flow() {
  static const FlowSettings settings{
      .statistic = "SHIKATSUwins",
      .value = [](const core::GameManager& gm) { return gm.wins; },
      .list = ListKind::kTop,
  };
  return settings;
}

}  // namespace leaderboard
