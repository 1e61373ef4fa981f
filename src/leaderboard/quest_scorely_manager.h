#pragma once

#include "leaderboard/flow_member.h"
#include "platform/engine/per_engine.h"

namespace leaderboard {

// Reports the quest's opponents defeated ("QuestMode_OpponentsDefeated")
// when a completed quest map node asks. It rides on a login made earlier in
// the run; CheckNetworkStatus logs in anew when reachable.
class QuestScorelyManager : public FlowMember<QuestScorelyManager> {
 public:
  static constexpr const char* kTypeName = "QuestScorelyManager";

  // The latest one created.
  static inline platform::PerEngine<QuestScorelyManager> instance;

  void Awake() override;
  void CheckNetworkStatus();

  static const FlowSettings& Flow();
  static const Reactions<QuestScorelyManager>& ReactionTable();
  static void Bind(platform::Binder<QuestScorelyManager>& b);
};

}  // namespace leaderboard
