#pragma once

#include "leaderboard/more_leaderboard_screen.h"

namespace leaderboard {

// The More menu's online lifetime-wins board: the top 10 of "Online_Lifetime_Wins".
class More_LeaderboardLifetime
    : public FlowMember<More_LeaderboardLifetime, MoreLeaderboardScreen, MoreLeaderboardScreen> {
 public:
  static constexpr const char* kTypeName = "More_LeaderboardLifetime";

  static const FlowSettings& Flow();
  static void Bind(platform::Binder<More_LeaderboardLifetime>& b) { BindScreen(b); }
};

}  // namespace leaderboard
