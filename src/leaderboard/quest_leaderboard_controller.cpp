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

const Reactions<QuestLeaderboardController>& QuestLeaderboardController::ReactionTable() {
  using H = QuestLeaderboardController;
  static const Reactions<H> table = [] {
    // An error opens the board as an accepted name does, so the player can always leave.
    const std::vector<Step<H>> reveal = {SetLoginSuccess<H>(),        Hide(&H::nameWindow), Hide(&H::submitButton),
                                         Show(&H::leaderboardWindow), Show(&H::nextButton), Show(&H::exitButton)};
    return Reactions<H>{
        // The profile is asked for but not looked at.
        .loginWithName = {RequestAroundPlayer<H>()},
        .loginWithoutName = {RequestAroundPlayer<H>()},
        .nameAccepted = reveal,
        .error = reveal,
    };
  }();
  return table;
}

void QuestLeaderboardController::Bind(platform::Binder<QuestLeaderboardController>& b) {
  using H = QuestLeaderboardController;
  BindFlowFields(b);
  b.Op("Login", &H::Login)
      .Op("SubmitNameButton", &H::SubmitNameButton)
      .Op("GetLeaderboard", &H::GetLeaderboard)
      .Op("GetLeaderboardAroundPlayer", &H::GetLeaderboardAroundPlayer);
}

}  // namespace leaderboard
