/*
 * Gives each button a pair of methods: the first starts the leave sequence and the second, named
 * to the transition as a string, loads the scene. Both buttons hide the same three objects, so
 * pressing one also takes the other away.
 */
#include "leaderboard/leaderboard_menu.h"

#include "leaderboard/leave_screen.h"
#include "platform/engine/engine.h"

namespace leaderboard {

void LeaderboardMenu::Next() {
  LeaveScreen(*this, {.stopArenaSounds = true}, {leaderboardDisplay.get(), nextButton.get(), exitButton.get()},
              screenSwipe.get(), "LoadArenaScene", loadTime);
}

// Unlike Next, this also sets clearRun, so the run is cleared before the transition to the menu
// starts.
void LeaderboardMenu::Exit() {
  LeaveScreen(*this, {.stopArenaSounds = true, .clearRun = true},
              {leaderboardDisplay.get(), nextButton.get(), exitButton.get()}, screenSwipe.get(), "LoadMainMenu",
              loadTime);
}

void LeaderboardMenu::LoadArenaScene() { engine().LoadScene(arenaScene); }

void LeaderboardMenu::LoadMainMenu() { engine().LoadScene(mainMenuScene); }

void LeaderboardMenu::Bind(platform::Binder<LeaderboardMenu>& b) {
  // "LoadArenaScene" and "LoadMainMenu" must stay spelled as in Next and Exit, which pass these
  // names on.
  b.Op("Next", &LeaderboardMenu::Next)
      .Op("Exit", &LeaderboardMenu::Exit)
      .Op("LoadArenaScene", &LeaderboardMenu::LoadArenaScene)
      .Op("LoadMainMenu", &LeaderboardMenu::LoadMainMenu);
  b.Field("arenaScene", &LeaderboardMenu::arenaScene)
      .Field("mainMenuScene", &LeaderboardMenu::mainMenuScene)
      .Field("loadTime", &LeaderboardMenu::loadTime);
}

}  // namespace leaderboard
