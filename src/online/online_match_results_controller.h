#pragma once

#include <string>

#include "leaderboard/backend_client_flow.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace ads {
class Online_MatchResults_AdController;
}
namespace platform {
class GameObject;
class TextLabel;
struct LeaderboardResult;
}  // namespace platform

namespace online {

// The online results screen: won or lost, the player's online record, the
// three online statistics reported to the backend (a backend that takes them
// from the relay refuses them), the skill rating the backend holds, and the
// ways on (the win-streak board for a winner, the lobby for everyone).
class Online_MatchResultsController
    : public platform::Behaviour<Online_MatchResultsController, leaderboard::BackendClientFlow> {
 public:
  static constexpr const char* kTypeName = "Online_MatchResultsController";

  void Start() override;

  void Next();
  void Exit();
  void LoadNextLeaderboardScene();
  void LoadMainMenu();
  void SendLeaderboardLifetimeWins(int value);
  void SendLeaderboardWinStreak(int value);
  void SendLeaderboardLifetimeLosses(int value);
  void FetchRating();

  static void Bind(platform::Binder<Online_MatchResultsController>& b);

  platform::Ref<platform::GameObject> nextButton, exitButton, winText, loseText;
  platform::Ref<platform::GameObject> unlockCharacter, winLoseReadout, difficultyReadout;
  platform::Ref<platform::GameObject> screenSwipe;
  platform::Ref<platform::TextLabel> winStreakNumber, winsNumber, lossesNumber;
  // A dash until the backend tells a rating (none without witnessed matches).
  platform::Ref<platform::TextLabel> ratingNumber;
  std::string connectMainMenu;
  std::string onlineLeaderboardWinStreak;
  float loadTime = 0.5f;
  // Seconds after the first ask for the rating, the second.
  float ratingRefreshTime = 3.0f;
  platform::Ref<ads::Online_MatchResults_AdController> ads;

 protected:
  const leaderboard::FlowSettings& Settings() const override;
  void OnLoginReply(bool hasDisplayName) override;
  void OnNameAccepted() override {}
  void OnFailure() override {}
  platform::GameObject* RowsParent() const override { return nullptr; }
  platform::GameObject* RowTemplate() const override { return nullptr; }
  platform::TextInput* NameInput() const override { return nullptr; }

 private:
  void Leave(const char* loadOp);
};

}  // namespace online
