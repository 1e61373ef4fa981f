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

const Reactions<LeaderboardController>& LeaderboardController::ReactionTable() {
  using H = LeaderboardController;
  static const Reactions<H> table = [] {
    // An error opens the board as an accepted name does, so the player can always leave.
    const std::vector<Step<H>> reveal = {SetLoginSuccess<H>(),        Hide(&H::nameWindow), Hide(&H::submitButton),
                                         Show(&H::leaderboardWindow), Show(&H::nextButton), Show(&H::exitButton)};
    return Reactions<H>{
        .loginWithName = {Hide(&H::nameWindow), Hide(&H::submitButton), Show(&H::nextButton), Show(&H::exitButton),
                          Show(&H::leaderboardWindow), SetLoginSuccess<H>()},
        .loginWithoutName = {Show(&H::nameWindow), Show(&H::submitButton)},
        .nameAccepted = reveal,
        .error = reveal,
    };
  }();
  return table;
}

void LeaderboardController::Bind(platform::Binder<LeaderboardController>& b) {
  using H = LeaderboardController;
  BindFlowFields(b);
  b.Op("Login", &H::Login)
      .Op("SubmitNameButton", &H::SubmitNameButton)
      .Op("GetLeaderboard", &H::GetLeaderboard)
      .Op("GetLeaderboardAroundPlayer", &H::GetLeaderboardAroundPlayer);
}

}  // namespace leaderboard
