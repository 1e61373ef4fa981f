/*
 * Adapts the shared leaderboard flow to the lifetime-wins board by handing it two tables: the
 * settings, which say what to report and list, and the reactions, which say what to show after
 * each login outcome. Next() and Exit() both leave through LeaveScreen, which gets the objects to
 * hide and the name of a load operation. That operation then loads the scene named in a field, so
 * the strings here and in Bind have to agree.
 */
#include "leaderboard/online_leaderboard_lifetime_wins_controller.h"

#include "core/game_manager.h"
#include "leaderboard/leave_screen.h"
#include "net/rating.h"
#include "platform/engine/engine.h"

namespace leaderboard {

const FlowSettings& Online_Leaderboard_LifetimeWins_Controller::Flow() {
  // Built once, on the first call, and shared from then on. The lambda reads the wins from the
  // GameManager it is given, so the value stays current although the settings are static.
  static const FlowSettings settings{
      .statistic = "Online_Lifetime_Wins",
      .alsoStatistic = net::kRatingStatistic,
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
    const std::vector<Step<H>> open = {Show(&H::nextButton), Show(&H::exitButton), Show(&H::leaderboardWindow),
                                       SetLoginSuccess<H>()};
    // Both login outcomes share one list, so a missing display name changes nothing here. An error
    // shows the same window and buttons, which leaves the player a way out without a board.
    return Reactions<H>{
        .loginWithName = open,
        .loginWithoutName = open,
        .nameAccepted = {},
        .error = {SetLoginSuccess<H>(), Show(&H::leaderboardWindow), Show(&H::nextButton), Show(&H::exitButton)},
    };
  }();
  return table;
}

void Online_Leaderboard_LifetimeWins_Controller::Next() {
  // Passes no leave options: the rating board still follows, so the arena sounds and the run are
  // left to Exit().
  LeaveScreen(*this, {}, {leaderboardWindow.get(), nextButton.get(), exitButton.get()}, screenSwipe.get(),
              "LoadRatingScene", loadTime);
}

void Online_Leaderboard_LifetimeWins_Controller::Exit() {
  LeaveScreen(*this, {.stopArenaSounds = true, .clearRun = true},
              {leaderboardWindow.get(), nextButton.get(), exitButton.get()}, screenSwipe.get(), "LoadConnectMenuScene",
              loadTime);
}

void Online_Leaderboard_LifetimeWins_Controller::LoadRatingScene() { engine().LoadScene(ratingScene); }

void Online_Leaderboard_LifetimeWins_Controller::LoadConnectMenuScene() { engine().LoadScene(connectMenuScene); }

void Online_Leaderboard_LifetimeWins_Controller::Bind(platform::Binder<Online_Leaderboard_LifetimeWins_Controller>& b) {
  using H = Online_Leaderboard_LifetimeWins_Controller;
  BindFlowFields(b);
  b.Op("Login", &H::Login)
      .Op("GetLeaderboard", &H::GetLeaderboard)
      .Op("GetLeaderboardAroundPlayer", &H::GetLeaderboardAroundPlayer)
      .Op("Next", &H::Next)
      .Op("Exit", &H::Exit)
      .Op("LoadRatingScene", &H::LoadRatingScene)
      .Op("LoadConnectMenuScene", &H::LoadConnectMenuScene);
  // These scene names are what the two load operations pass to LoadScene.
  b.Field("ratingScene", &H::ratingScene)
      .Field("connectMenuScene", &H::connectMenuScene)
      .Field("loadTime", &H::loadTime);
}

}  // namespace leaderboard
