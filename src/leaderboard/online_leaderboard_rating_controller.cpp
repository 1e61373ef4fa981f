/*
 * Adapts the shared leaderboard flow to the rating board, where nothing is reported and the login
 * reply itself asks for the rows. The settings switch off the per-frame step, and the reactions
 * make up for it with a fetch request after either login outcome. Exit() is the one way on; it
 * names LoadConnectMenuScene, which has to stay registered in Bind under that exact string.
 */
#include "leaderboard/online_leaderboard_rating_controller.h"

#include "leaderboard/leave_screen.h"
#include "net/rating.h"
#include "platform/engine/engine.h"

namespace leaderboard {

const FlowSettings& Online_Leaderboard_Rating_Controller::Flow() {
  static const FlowSettings settings{
      .statistic = net::kRatingStatistic,
      .value = nullptr,  // no every-frame step: the login reply fetches
      .list = ListKind::kAroundPlayer,
      .zeroIsNone = true,  // a player with no witnessed match yet
  };
  return settings;
}

const Reactions<Online_Leaderboard_Rating_Controller>& Online_Leaderboard_Rating_Controller::ReactionTable() {
  using H = Online_Leaderboard_Rating_Controller;
  // The fetch request ends the open list, after the button and window are shown. Dropping it would
  // leave the board without rows, since the null value gives the flow no other step that fetches.
  static const Reactions<H> table = [] {
    // The profile is asked for but not looked at: no name window here.
    const std::vector<Step<H>> open = {Show(&H::exitButton), Show(&H::leaderboardWindow), RequestAroundPlayer<H>()};
    // The error list makes no request; it only shows the window and the exit, so the player can
    // still leave.
    return Reactions<H>{
        .loginWithName = open,
        .loginWithoutName = open,
        .nameAccepted = {},
        .error = {SetLoginSuccess<H>(), Show(&H::leaderboardWindow), Show(&H::exitButton)},
    };
  }();
  return table;
}

void Online_Leaderboard_Rating_Controller::Exit() {
  // As the last board, this one has no Next(), so its only exit also stops the arena sounds and
  // clears the run.
  LeaveScreen(*this, {.stopArenaSounds = true, .clearRun = true}, {leaderboardWindow.get(), exitButton.get()},
              screenSwipe.get(), "LoadConnectMenuScene", loadTime);
}

void Online_Leaderboard_Rating_Controller::LoadConnectMenuScene() { engine().LoadScene(connectMenuScene); }

void Online_Leaderboard_Rating_Controller::Bind(platform::Binder<Online_Leaderboard_Rating_Controller>& b) {
  using H = Online_Leaderboard_Rating_Controller;
  BindFlowFields(b);
  b.Op("Login", &H::Login)
      .Op("GetLeaderboard", &H::GetLeaderboard)
      .Op("GetLeaderboardAroundPlayer", &H::GetLeaderboardAroundPlayer)
      .Op("Exit", &H::Exit)
      .Op("LoadConnectMenuScene", &H::LoadConnectMenuScene);
  b.Field("connectMenuScene", &H::connectMenuScene).Field("loadTime", &H::loadTime);
}

}  // namespace leaderboard
