#pragma once

#include <string>

#include "core/sound_cue_relays.h"
#include "leaderboard/backend_client_flow.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
class TextInput;
}  // namespace platform

namespace menus {

// The secondary destinations: play, the dojo, the rankings (shown only to an
// account with a display name), the credits, the chat group and quitting. It
// logs in on its first frame through the game's one backend client flow, only
// to learn whether the account has a display name.
class MoreMenu : public platform::Behaviour<MoreMenu, leaderboard::BackendClientFlow>, public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "MoreMenu";

  void Play();
  void PlayDojo();
  void GoToRank();
  void GoToCredits();
  // Our settings screen, beside the design's destinations.
  void GoToSettings();
  void LoadSettingsScene();
  void GoToSocial();
  void LoadSocialScene();
  void Exit();
  void QuitGame();
  void ResumeYes();
  void ResumeNo();
  void LoadDifficultyScene();
  void LoadArenaScene();
  void LoadDojoScene();
  void LoadRankScene();
  void LoadCreditsScene();
  void LoadModeSelectScene();
  void PlayMainMenuMusic();

  static void Bind(platform::Binder<MoreMenu>& b);

  using Object = platform::Ref<platform::GameObject>;
  std::string selectDifficultyScene, dojoScene, rankScene, creditsScene, modeSelectScene, play_attempt02;
  std::string settingsScene;
  Object playButton, dojoButton, fakeRankButton, rankButton, creditsButton, socialButton, exitButton;
  Object settingsButton;
  Object screenSwipe;
  Object resumeMatchUI;
  float loadTime = 0.5f;

 protected:
  const leaderboard::FlowSettings& Settings() const override;
  void OnLoginReply(bool hasDisplayName) override;
  void OnNameAccepted() override {}
  // Offline, the rank buttons stay as the scene set them.
  void OnFailure() override {}
  platform::GameObject* RowsParent() const override { return nullptr; }
  platform::GameObject* RowTemplate() const override { return nullptr; }
  platform::TextInput* NameInput() const override { return nullptr; }

 private:
  void HideMenuButtons();
  void SwipeTo(const char* loadOp);
};

}  // namespace menus
