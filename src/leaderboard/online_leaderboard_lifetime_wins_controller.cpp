/*
 * Configures the shared flow for the online lifetime-wins board and adds the way out of it. Flow
 * supplies the statistic and its value, ReactionTable supplies the steps for login replies and
 * errors, and Exit hands over to LoadConnectMenuScene by name through LeaveScreen.
 */
#include "leaderboard/online_leaderboard_lifetime_wins_controller.h"

#include "core/game_manager.h"
#include "leaderboard/leave_screen.h"
#include "platform/engine/engine.h"

namespace leaderboard {

const FlowSettings& Online_Leaderboard_LifetimeWins_Controller::Flow() {
  // Built on the first call and shared afterwards, so the returned reference stays valid; the
  // value function reads the manager it is given, not a stored number.
  static const FlowSettings settings{
      .statistic = "Online_Lifetime_Wins",
      .value = [](const core::GameManager& gm) { return gm.onlineLifetimeWins; },
      .list = ListKind::kAroundPlayer,
  };
  return settings;
}

const Reactions<Online_Leaderboard_LifetimeWins_Controller>&
Online_Leaderboard_LifetimeWins_Controller::ReactionTable() {
  using H = Online_Leaderboard_LifetimeWins_Controller;
  static const Reactions<H> table = [] {
    // The profile is asked for but not looked at: no name window here.
    const std::vector<Step<H>> open = {Show(&H::exitButton), Show(&H::leaderboardWindow), SetLoginSuccess<H>()};
    // The error list shows the same two objects as a successful login, so the player still gets
    // the Exit button when the backend fails.
    return Reactions<H>{
        .loginWithName = open,
        .loginWithoutName = open,
        .nameAccepted = {},
        .error = {SetLoginSuccess<H>(), Show(&H::leaderboardWindow), Show(&H::exitButton)},
    };
  }();
  return table;
}

void Online_Leaderboard_LifetimeWins_Controller::Exit() {
  // Both options are set because this exit ends the online visit. The string must match the
  // operation name in Bind.
  LeaveScreen(*this, {.stopArenaSounds = true, .clearRun = true}, {leaderboardWindow.get(), exitButton.get()},
              screenSwipe.get(), "LoadConnectMenuScene", loadTime);
}

void Online_Leaderboard_LifetimeWins_Controller::LoadConnectMenuScene() { engine().LoadScene(connectMenuScene); }

void Online_Leaderboard_LifetimeWins_Controller::Bind(platform::Binder<Online_Leaderboard_LifetimeWins_Controller>& b) {
  using H = Online_Leaderboard_LifetimeWins_Controller;
  BindFlowFields(b);
  b.Op("Login", &H::Login)
      .Op("GetLeaderboard", &H::GetLeaderboard)
      .Op("GetLeaderboardAroundPlayer", &H::GetLeaderboardAroundPlayer)
      .Op("Exit", &H::Exit)
      .Op("LoadConnectMenuScene", &H::LoadConnectMenuScene);
  b.Field("connectMenuScene", &H::connectMenuScene).Field("loadTime", &H::loadTime);
}

}  // namespace leaderboard
