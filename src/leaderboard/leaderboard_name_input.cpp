/*
 * Sets up the shared flow to prompt for a name and report `wins` without fetching a list. The
 * results panel and the name window trade places: each reaction that shows one hides the other.
 */
#include "leaderboard/leaderboard_name_input.h"

#include "core/game_manager.h"

namespace leaderboard {

const FlowSettings& LeaderboardNameInput::Flow() {
  static const FlowSettings settings{
      .statistic = "SHIKATSUwins",
      .value = [](const core::GameManager& gm) { return gm.wins; },
      .list = ListKind::kNone,
      .loginAt = LoginAt::kFirstFrameAfterShikatsu,
  };
  return settings;
}

const Reactions<LeaderboardNameInput>& LeaderboardNameInput::ReactionTable() {
  using H = LeaderboardNameInput;
  // The empty error list holds for a failed login too: no object changes and no step sets
  // loginSuccess. After a login without a name, the results panel returns only through
  // nameAccepted.
  static const Reactions<H> table{
      .loginWithName = {Hide(&H::nameWindow), Hide(&H::submitButton), Show(&H::matchResultsCanvas),
                        SetLoginSuccess<H>()},
      .loginWithoutName = {Hide(&H::matchResultsCanvas), Show(&H::nameWindow), Show(&H::submitButton)},
      .nameAccepted = {SetLoginSuccess<H>(), Hide(&H::nameWindow), Hide(&H::submitButton),
                       Show(&H::matchResultsCanvas)},
      .error = {},
  };
  return table;
}

void LeaderboardNameInput::Bind(platform::Binder<LeaderboardNameInput>& b) {
  using H = LeaderboardNameInput;
  // getLeaderboard is left out of the bound fields; with ListKind::kNone this member has no list
  // to fetch.
  b.Field("loginSuccess", &H::loginSuccess).Field("sentLeaderboard", &H::sentLeaderboard);
  b.Op("Login", &H::Login).Op("SubmitNameButton", &H::SubmitNameButton);
}

}  // namespace leaderboard
