#pragma once

#include "leaderboard/more_leaderboard_screen.h"

namespace leaderboard {

// The More menu's SHIKATSU streak board: the top 10 of "SHIKATSUwins".
class LeaderboardFromMoreController
    : public FlowMember<LeaderboardFromMoreController, MoreLeaderboardScreen, MoreLeaderboardScreen> {
 public:
  static constexpr const char* kTypeName = "LeaderboardFromMoreController";

  static const FlowSettings& Flow();
  static void Bind(platform::Binder<LeaderboardFromMoreController>& b) { BindScreen(b); }
};

}  // namespace leaderboard
