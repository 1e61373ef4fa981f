#pragma once

#include "leaderboard/match_leaderboard_screen.h"

namespace leaderboard {

// The SHIKATSU leaderboard after a SHIKATSU match: asks for a display name
// when the account has none, reports the streak and shows the 10 rows
// around the player, the player's own row marked. Its scene's
// LeaderboardMenu owns the next and exit buttons.
class LeaderboardController : public FlowMember<LeaderboardController, MatchLeaderboardScreen, MatchLeaderboardScreen> {
 public:
  static constexpr const char* kTypeName = "LeaderboardController";

  static const FlowSettings& Flow();
  static const Reactions<MatchLeaderboardScreen>& ReactionTable();
  static void Bind(platform::Binder<LeaderboardController>& b) { BindScreen(b); }
};

}  // namespace leaderboard
