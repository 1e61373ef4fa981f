#pragma once

#include "leaderboard/flow_member.h"

namespace leaderboard {

// Reports the SHIKATSU streak ("SHIKATSUwins") once per visit and fetches
// the top 10, which it only logs. Its login asks for no profile.
class ScorelyManager : public FlowMember<ScorelyManager> {
 public:
  static constexpr const char* kTypeName = "ScorelyManager";

  static const FlowSettings& Flow();
  static const Reactions<ScorelyManager>& ReactionTable();
  static void Bind(platform::Binder<ScorelyManager>& b);
};

}  // namespace leaderboard
