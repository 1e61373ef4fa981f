/*
 * Configures a flow that reports the wins value and fetches a top list without filling rows. Login
 * starts on the first frame, and its success steps open the way for the report.
 */
#include "leaderboard/scorely_manager.h"

#include "core/game_manager.h"

namespace leaderboard {

const FlowSettings& ScorelyManager::Flow() {
  // The member read is wins, although the statistic it feeds is called SHIKATSUwins.
  static const FlowSettings settings{
      .statistic = "SHIKATSUwins",
      .value = [](const core::GameManager& gm) { return gm.wins; },
      .list = ListKind::kTop,
      .loginAt = LoginAt::kFirstFrame,
      .askProfile = false,
      .logsFetch = false,
      .fillsRows = false,
  };
  return settings;
}

// Both login entries hold the same step: with no profile requested, a display name cannot matter.
const Reactions<ScorelyManager>& ScorelyManager::ReactionTable() {
  using H = ScorelyManager;
  // Errors are only logged, so after a failed login nothing is reported.
  static const Reactions<H> table{
      .loginWithName = {SetLoginSuccess<H>()},
      .loginWithoutName = {SetLoginSuccess<H>()},
      .nameAccepted = {},
      .error = {},
  };
  return table;
}

void ScorelyManager::Bind(platform::Binder<ScorelyManager>& b) {
  BindFlowFields(b);
  b.Op("Login", &ScorelyManager::Login).Op("GetLeaderboard", &ScorelyManager::GetLeaderboard);
}

}  // namespace leaderboard
