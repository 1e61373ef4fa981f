/*
 * Holds the one list of steps that opens the board, for the reaction tables of the screens built
 * on this class.
 */
#include "leaderboard/match_leaderboard_screen.h"

namespace leaderboard {

const std::vector<Step<MatchLeaderboardScreen>>& MatchLeaderboardScreen::Reveal() {
  using H = MatchLeaderboardScreen;
  // Built on the first call, so a table that copies it during its own setup gets the complete
  // list.
  static const std::vector<Step<H>> steps = {SetLoginSuccess<H>(),        Hide(&H::nameWindow), Hide(&H::submitButton),
                                             Show(&H::leaderboardWindow), Show(&H::nextButton), Show(&H::exitButton)};
  return steps;
}

}  // namespace leaderboard
