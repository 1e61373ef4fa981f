/*
 * Takes the player from the select screen to one of four boards or back, in two steps. A button
 * handler passes an operation name to Leave, which hands it to LeaveScreen with the buttons, the
 * swipe and loadTime; the operation of that name then asks the engine for the scene. The names are
 * plain strings matching those in Bind, so renaming an operation means changing both places.
 */
#include "leaderboard/more_leaderboard_select_controller.h"

#include "leaderboard/leave_screen.h"
#include "platform/engine/engine.h"

namespace leaderboard {

void More_LeaderboardSelectController::Leave(const char* loadOp) {
  // The empty braces set none of the leave options, so no arena sound stop or run clearing is
  // requested here.
  LeaveScreen(*this, {},
              {lifetimeButton.get(), streakButton.get(), shikatsuButton.get(), backButton.get(), questButton.get()},
              screenSwipe.get(), loadOp, loadTime);
}

void More_LeaderboardSelectController::LifetimeButton() { Leave("LifetimeScene"); }
void More_LeaderboardSelectController::StreakButton() { Leave("StreakScene"); }
void More_LeaderboardSelectController::ShikatsuButton() { Leave("ShikatsuScene"); }
void More_LeaderboardSelectController::BackButton() { Leave("MoreScene"); }
void More_LeaderboardSelectController::QuestButton() { Leave("QuestScene"); }

void More_LeaderboardSelectController::LifetimeScene() { engine().LoadScene(lifetimeScene); }
void More_LeaderboardSelectController::StreakScene() { engine().LoadScene(streakScene); }
void More_LeaderboardSelectController::ShikatsuScene() { engine().LoadScene(shikatsuScene); }
void More_LeaderboardSelectController::MoreScene() { engine().LoadScene(moreScene); }
// This scene is loaded by its index, 25, while the other four use bound strings; reordering the
// scene list would change what opens here.
void More_LeaderboardSelectController::QuestScene() { engine().LoadScene(kQuestLeaderboardScene); }

void More_LeaderboardSelectController::Bind(platform::Binder<More_LeaderboardSelectController>& b) {
  using H = More_LeaderboardSelectController;
  b.Op("LifetimeButton", &H::LifetimeButton)
      .Op("StreakButton", &H::StreakButton)
      .Op("ShikatsuButton", &H::ShikatsuButton)
      .Op("BackButton", &H::BackButton)
      .Op("QuestButton", &H::QuestButton)
      .Op("LifetimeScene", &H::LifetimeScene)
      .Op("StreakScene", &H::StreakScene)
      .Op("ShikatsuScene", &H::ShikatsuScene)
      .Op("MoreScene", &H::MoreScene)
      .Op("QuestScene", &H::QuestScene);
  // The quest scene has no entry because its index is a compile-time constant.
  b.Field("lifetimeScene", &H::lifetimeScene)
      .Field("streakScene", &H::streakScene)
      .Field("shikatsuScene", &H::shikatsuScene)
      .Field("moreScene", &H::moreScene)
      .Field("loadTime", &H::loadTime);
}

}  // namespace leaderboard
