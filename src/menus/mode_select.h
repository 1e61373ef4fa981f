#pragma once

#include <string>
#include <vector>

#include "core/sound_cue_relays.h"
#include "leaderboard/backend_client_flow.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
class TextInput;
}  // namespace platform

namespace ads {
class ModeSelect_AdsInitializer;
}

namespace menus {

// The three ways to play: online (through one interstitial per run), local
// (with the resume prompt) and the quest (after a network check, the backend
// login and a display name, through the game's one backend client flow).
class ModeSelect : public platform::Behaviour<ModeSelect, leaderboard::BackendClientFlow>, public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "ModeSelect";

  void Start() override;

  void ActivateHarbor();
  void ActivateForrest();
  void ActivateDojo();
  void OnlineButtonWithAds();
  void OnlineButton();
  void LocalButton();
  void QuestButton();
  void CheckNetworkStatus();
  void MoveToQuestMode();
  void LoadQuestScene();
  void BackButton();
  void ResumeYes();
  void ResumeNo();
  void LoadOnlineCharacterSelectScene();
  void LoadLocalScene();
  void BackToMainMenu();
  void LoadArenaScene();
  // SubmitNameButton() and SendLeaderboard(score) (the quest statistic, which
  // nothing in the game calls) come with the backend client flow.

  static void Bind(platform::Binder<ModeSelect>& b);

  using Object = platform::Ref<platform::GameObject>;
  platform::Ref<ads::ModeSelect_AdsInitializer> ads;
  Object loadingScreen;
  Object buttonsPanel;
  Object resumeMatchPanel;
  Object screenSwipe;
  std::string onlineCharacterSelectScene, difficultyScene, mainMenuScene, arenaScene;
  float loadTime = 0.5f;
  Object harbor, forrest, dojo;
  std::vector<std::string> activateSetting;
  Object menuCharacter;
  Object nameWindow;
  platform::Ref<platform::TextInput> nameInput;

 protected:
  const leaderboard::FlowSettings& Settings() const override;
  void OnLoginReply(bool hasDisplayName) override;
  void OnNameAccepted() override;
  // A failure never keeps the player out of the quest.
  void OnFailure() override;
  platform::GameObject* RowsParent() const override { return nullptr; }
  platform::GameObject* RowTemplate() const override { return nullptr; }
  platform::TextInput* NameInput() const override;

 private:
  void SwipeTo(const char* loadOp);
};

}  // namespace menus
