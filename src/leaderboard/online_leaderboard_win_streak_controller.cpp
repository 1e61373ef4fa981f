/*
 * Adapts the shared leaderboard flow to the win-streak board, the first one after the match
 * results. Flow() tells what to report and which rows to list, and ReactionTable() tells what
 * appears once the login has succeeded or failed. From there the player goes on to the
 * lifetime-wins board or out to the lobby, each by a transition that is given the name of a load
 * operation. Renaming such an operation means changing both its Bind entry and the string passed
 * to LeaveScreen.
 */
#include "leaderboard/online_leaderboard_win_streak_controller.h"

#include "core/game_manager.h"
#include "leaderboard/leave_screen.h"
#include "net/rating.h"
#include "platform/engine/engine.h"

namespace leaderboard {

const FlowSettings& Online_Leaderboard_WinStreak_Controller::Flow() {
  // Alone among the three online boards, this one turns on logsFetch. The streak is read through
  // the lambda at the time of the call, not stored when these settings are built.
  static const FlowSettings settings{
      .statistic = "Online_Highest_Win_Streak",
      .alsoStatistic = net::kRatingStatistic,
      .value = [](const core::GameManager& gm) { return gm.onlineWinStreak; },
      .list = ListKind::kAroundPlayer,
      .logsFetch = true,
  };
  return settings;
}

const Reactions<Online_Leaderboard_WinStreak_Controller>& Online_Leaderboard_WinStreak_Controller::ReactionTable() {
  using H = Online_Leaderboard_WinStreak_Controller;
  // The lambda runs once, so that a single open list can be copied into both login outcomes.
  static const Reactions<H> table = [] {
    // The profile is asked for but not looked at: no name window here.
    const std::vector<Step<H>> open = {Show(&H::nextButton), Show(&H::exitButton), Show(&H::leaderboardWindow),
                                       SetLoginSuccess<H>()};
    return Reactions<H>{
        .loginWithName = open,
        .loginWithoutName = open,
        .nameAccepted = {},
        .error = {SetLoginSuccess<H>(), Show(&H::leaderboardWindow), Show(&H::nextButton), Show(&H::exitButton)},
    };
  }();
  return table;
}

void Online_Leaderboard_WinStreak_Controller::Next() {
  // No options are given, because the run goes on to another board; only Exit() clears it and
  // stops the arena sounds.
  LeaveScreen(*this, {}, {leaderboardWindow.get(), nextButton.get(), exitButton.get()}, screenSwipe.get(),
              "LoadLeaderboardLifetimeWinsScene", loadTime);
}

void Online_Leaderboard_WinStreak_Controller::Exit() {
  LeaveScreen(*this, {.stopArenaSounds = true, .clearRun = true},
              {leaderboardWindow.get(), nextButton.get(), exitButton.get()}, screenSwipe.get(), "LoadConnectMenuScene",
              loadTime);
}

void Online_Leaderboard_WinStreak_Controller::LoadLeaderboardLifetimeWinsScene() {
  engine().LoadScene(leaderboardLifetimeWinsScene);
}

void Online_Leaderboard_WinStreak_Controller::LoadConnectMenuScene() { engine().LoadScene(connectMenuScene); }

void Online_Leaderboard_WinStreak_Controller::Bind(platform::Binder<Online_Leaderboard_WinStreak_Controller>& b) {
  using H = Online_Leaderboard_WinStreak_Controller;
  BindFlowFields(b);
  // Login and the two fetch operations are inherited from the flow, but still need an entry here
  // to be reachable by name.
  b.Op("Login", &H::Login)
      .Op("GetLeaderboard", &H::GetLeaderboard)
      .Op("GetLeaderboardAroundPlayer", &H::GetLeaderboardAroundPlayer)
      .Op("Next", &H::Next)
      .Op("Exit", &H::Exit)
      .Op("LoadLeaderboardLifetimeWinsScene", &H::LoadLeaderboardLifetimeWinsScene)
      .Op("LoadConnectMenuScene", &H::LoadConnectMenuScene);
  b.Field("leaderboardLifetimeWinsScene", &H::leaderboardLifetimeWinsScene)
      .Field("connectMenuScene", &H::connectMenuScene)
      .Field("loadTime", &H::loadTime);
}

}  // namespace leaderboard
