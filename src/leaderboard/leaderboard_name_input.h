#pragma once

#include "leaderboard/flow_member.h"

namespace leaderboard {

// On the local match-results screen after a SHIKATSU match: asks for a
// display name when the account has none, in place of the match-results
// panel, and reports the streak once. After any other match it does nothing.
// Errors change nothing on screen: a refused name leaves the window open.
class LeaderboardNameInput : public FlowMember<LeaderboardNameInput> {
 public:
  static constexpr const char* kTypeName = "LeaderboardNameInput";

  static const FlowSettings& Flow();
  static const Reactions<LeaderboardNameInput>& ReactionTable();
  static void Bind(platform::Binder<LeaderboardNameInput>& b);

  platform::Ref<platform::GameObject> matchResultsCanvas, submitButton;
  platform::Ref<platform::GameObject> nameWindow;
  platform::Ref<platform::TextInput> nameInput;
};

}  // namespace leaderboard
