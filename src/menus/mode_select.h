#pragma once

#include <string>
#include <vector>

#include "core/sound_cue_relays.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class BackendError;
class GameObject;
class TextInput;
struct LoginResult;
}  // namespace platform

namespace ads {
class ModeSelect_AdsInitializer;
}

namespace menus {

// The three ways to play: online (through one interstitial per run), local
// (with the resume prompt) and the quest (after a network check, the backend
// login and a display name).
class ModeSelect : public platform::Behaviour<ModeSelect>, public core::SoundCueRelays {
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
  void SubmitNameButton();
  void MoveToQuestMode();
  void LoadQuestScene();
  void BackButton();
  void ResumeYes();
  void ResumeNo();
  void LoadOnlineCharacterSelectScene();
  void LoadLocalScene();
  void BackToMainMenu();
  void LoadArenaScene();
  // Reports the quest statistic; nothing in the game calls it.
  void SendLeaderboard(int score);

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

 private:
  void Login();
  void OnLogin(const platform::LoginResult& result);
  void OnError(const platform::BackendError& error);
  void SwipeTo(const char* loadOp);
};

}  // namespace menus
