/*
 * Sets up a flow that reports a quest statistic without a screen: no list, no rows and no
 * reactions. Login happens on request, either directly or through CheckNetworkStatus, which first
 * looks at the connection.
 */
#include "leaderboard/quest_scorely_manager.h"

#include "platform/device/device.h"
#include "platform/engine/engine.h"

namespace leaderboard {

// A later Awake on the same engine replaces the earlier instance.
void QuestScorelyManager::Awake() { instance.Set(*this); }

void QuestScorelyManager::CheckNetworkStatus() {
  switch (engine().device().InternetReachability()) {
    case platform::Reachability::kNotReachable:
      engine().Log("No internet connection");
      // Returning here skips the Login below; the two connected cases break out of the switch and
      // reach it.
      return;
    case platform::Reachability::kCarrierData:
      engine().Log("Connected via mobile data");
      break;
    case platform::Reachability::kLocalNetwork:
      engine().Log("Connected via Wi-Fi");
      break;
  }
  Login();
}

const FlowSettings& QuestScorelyManager::Flow() {
  // With no value function there is no every-frame step to send the statistic.
  static const FlowSettings settings{
      .statistic = "QuestMode_OpponentsDefeated",
      .value = nullptr,
      .list = ListKind::kNone,
      .loginAt = LoginAt::kOnRequest,
      .askProfile = true,
      .logsFetch = false,
      .fillsRows = false,
  };
  return settings;
}

const Reactions<QuestScorelyManager>& QuestScorelyManager::ReactionTable() {
  // Its replies and errors are only logged.
  static const Reactions<QuestScorelyManager> table{};
  return table;
}

void QuestScorelyManager::Bind(platform::Binder<QuestScorelyManager>& b) {
  b.Op("CheckNetworkStatus", &QuestScorelyManager::CheckNetworkStatus).Op("Login", &QuestScorelyManager::Login);
}

}  // namespace leaderboard
