#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace leaderboard {

// The leaderboard select screen of the More menu: the online lifetime-wins,
// online win-streak, SHIKATSU and quest boards, or back to the More menu.
class More_LeaderboardSelectController : public platform::Behaviour<More_LeaderboardSelectController> {
 public:
  static constexpr const char* kTypeName = "More_LeaderboardSelectController";
  // The quest leaderboard's place in the ordered scene list.
  static constexpr int kQuestLeaderboardScene = 25;

  void LifetimeButton();
  void StreakButton();
  void ShikatsuButton();
  void BackButton();
  void QuestButton();
  void LifetimeScene();
  void StreakScene();
  void ShikatsuScene();
  void MoreScene();
  void QuestScene();

  static void Bind(platform::Binder<More_LeaderboardSelectController>& b);

  platform::Ref<platform::GameObject> lifetimeButton, streakButton, shikatsuButton, backButton;
  platform::Ref<platform::GameObject> screenSwipe;
  platform::Ref<platform::GameObject> questButton;
  std::string lifetimeScene, streakScene, shikatsuScene, moreScene;
  float loadTime = 0.5f;

 private:
  void Leave(const char* loadOp);
};

}  // namespace leaderboard
