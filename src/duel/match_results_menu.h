#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace duel {

// The screen after every local match: won or lost, the difficulty and the
// run's progress; it settles the resume keys and offers next, retry or exit.
class MatchResultsMenu : public platform::Behaviour<MatchResultsMenu> {
 public:
  static constexpr const char* kTypeName = "MatchResultsMenu";

  void Start() override;

  void Next();
  void Retry();
  void Exit();
  void LoadArenaScene();
  void LoadMainMenu();
  void LoadLeaderboardScene();

  static void Bind(platform::Binder<MatchResultsMenu>& b);

  platform::Ref<platform::GameObject> nextButton, retryButton, exitButton, winText, loseText;
  platform::Ref<platform::GameObject> unlockCharacter, unlockDifficulty, screenSwipe;
  platform::Ref<platform::GameObject> winLoseReadout, difficultyReadout;
  platform::Ref<platform::TextLabel> difficultyText, winsText;
  std::string arenaScene, mainMenuScene, leaderboardScene;
  float loadTime = 0.5f;

 private:
  void WriteResumeKeys(bool resumable, int wins);
  void Leave(const char* loadOp);
};

}  // namespace duel
