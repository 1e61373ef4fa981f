#pragma once

#include "leaderboard/more_leaderboard_screen.h"

namespace leaderboard {

// The More menu's online win-streak board: the top 10 of "Online_Highest_Win_Streak".
class More_LeaderboardStreak : public FlowMember<More_LeaderboardStreak, MoreLeaderboardScreen, MoreLeaderboardScreen> {
 public:
  static constexpr const char* kTypeName = "More_LeaderboardStreak";

  static const FlowSettings& Flow();
  static void Bind(platform::Binder<More_LeaderboardStreak>& b) { BindScreen(b); }
};

}  // namespace leaderboard
