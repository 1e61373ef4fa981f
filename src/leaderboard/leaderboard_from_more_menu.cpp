/*
 * Leaves the display in two stages: Back starts the transition, and the scene is loaded by a
 * second method that the transition is given by name.
 */
#include "leaderboard/leaderboard_from_more_menu.h"

#include "leaderboard/leave_screen.h"
#include "platform/engine/engine.h"

namespace leaderboard {

void LeaderboardFromMoreMenu::Back() {
  // The string must equal the operation name registered in Bind, so rename both together.
  LeaveScreen(*this, {.clearRun = true}, {leaderboardDisplay.get(), backButton.get()}, screenSwipe.get(),
              "LoadMoreMenuScene", loadTime);
}

void LeaderboardFromMoreMenu::LoadMoreMenuScene() { engine().LoadScene(moreMenuScene); }

void LeaderboardFromMoreMenu::Bind(platform::Binder<LeaderboardFromMoreMenu>& b) {
  b.Op("Back", &LeaderboardFromMoreMenu::Back).Op("LoadMoreMenuScene", &LeaderboardFromMoreMenu::LoadMoreMenuScene);
  b.Field("moreMenuScene", &LeaderboardFromMoreMenu::moreMenuScene)
      .Field("loadTime", &LeaderboardFromMoreMenu::loadTime);
}

}  // namespace leaderboard
