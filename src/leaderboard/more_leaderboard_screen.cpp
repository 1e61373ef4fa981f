/*
 * Supplies the reactions and the way out that the More menu's boards have in common. The table
 * switches between the name window and the board; Back hides the board and starts a transition
 * that ends in the scene load below.
 */
#include "leaderboard/more_leaderboard_screen.h"

#include "leaderboard/leave_screen.h"
#include "platform/engine/engine.h"

namespace leaderboard {

const Reactions<MoreLeaderboardScreen>& MoreLeaderboardScreen::ReactionTable() {
  using H = MoreLeaderboardScreen;
  // The lambda runs once, on first use, and lets a single `reveal` list fill both nameAccepted and
  // error, so the two cannot drift apart.
  static const Reactions<H> table = [] {
    // An error opens the board as an accepted name does, so the player can always leave.
    const std::vector<Step<H>> reveal = {SetLoginSuccess<H>(), Hide(&H::nameWindow), Hide(&H::submitButton),
                                         Show(&H::leaderboardWindow), Show(&H::backButton)};
    return Reactions<H>{
        .loginWithName = {Hide(&H::nameWindow), Hide(&H::submitButton), Show(&H::backButton),
                          Show(&H::leaderboardWindow), SetLoginSuccess<H>()},
        .loginWithoutName = {Hide(&H::leaderboardWindow), Show(&H::nameWindow), Show(&H::submitButton)},
        .nameAccepted = reveal,
        .error = reveal,
    };
  }();
  return table;
}

void MoreLeaderboardScreen::Back() {
  // The empty steps leave arena sounds and the current run untouched. The string names the method
  // below that loads the scene.
  LeaveScreen(*this, {}, {leaderboardWindow.get(), backButton.get()}, screenSwipe.get(), "LeaderboardSelectScene",
              loadTime);
}

void MoreLeaderboardScreen::LeaderboardSelectScene() { engine().LoadScene(leaderboardSelectScene); }

}  // namespace leaderboard
