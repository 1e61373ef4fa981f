/*
 * Configures the shared flow for this screen: the settings pick what to report and fetch, and the
 * table says which objects each backend reply shows or hides.
 */
#include "leaderboard/leaderboard_controller.h"

#include "core/game_manager.h"

namespace leaderboard {

const FlowSettings& LeaderboardController::Flow() {
  static const FlowSettings settings{
      .statistic = "SHIKATSUwins",
      .value = [](const core::GameManager& gm) { return gm.wins; },
      .list = ListKind::kAroundPlayer,
  };
  return settings;
}

const Reactions<MatchLeaderboardScreen>& LeaderboardController::ReactionTable() {
  using H = MatchLeaderboardScreen;
  // A login without a name only opens the prompt and has no SetLoginSuccess step; that step then
  // comes with the accepted name or an error, both of which take their steps from Reveal().
  static const Reactions<H> table{
      .loginWithName = {Hide(&H::nameWindow), Hide(&H::submitButton), Show(&H::nextButton), Show(&H::exitButton),
                        Show(&H::leaderboardWindow), SetLoginSuccess<H>()},
      .loginWithoutName = {Show(&H::nameWindow), Show(&H::submitButton)},
      .nameAccepted = H::Reveal(),
      .error = H::Reveal(),
  };
  return table;
}

}  // namespace leaderboard
