#pragma once

#include <string>

#include "core/sound_cue_relays.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class BackendError;
class GameObject;
struct LoginResult;
}  // namespace platform

namespace menus {

// The secondary destinations: play, the dojo, the rankings (shown only to an
// account with a display name), the credits, the chat group and quitting.
class MoreMenu : public platform::Behaviour<MoreMenu>, public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "MoreMenu";

  void Start() override;

  void Play();
  void PlayDojo();
  void GoToRank();
  void GoToCredits();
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
  Object playButton, dojoButton, fakeRankButton, rankButton, creditsButton, socialButton, exitButton;
  Object screenSwipe;
  Object resumeMatchUI;
  float loadTime = 0.5f;

 private:
  void Login();
  void OnLogin(const platform::LoginResult& result);
  void HideMenuButtons();
  void SwipeTo(const char* loadOp);
};

}  // namespace menus
