/*
 * Declares a menu whose public handlers fall into two groups: those for buttons, which hide
 * objects and start a swipe, and the Load operations that such a swipe names.
 */
#pragma once

#include <string>

#include "core/sound_cue_relays.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace menus {

// The main menu: Play (through the first-time rules pop-up), the More menu,
// and the handlers of a resume prompt.
class MainMenu : public platform::Behaviour<MainMenu>, public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "MainMenu";

  void Start() override;

  // Goes on to mode select, except when ShownRules is not yet stored.
  void Play();
  void RulesButton();
  void RulesPlayButtonOne();
  void RulesPlayButtonTwo();
  void PlayDojo();
  void More();
  void ResumeYes();
  void ResumeNo();
  void LoadDifficultyScene();
  void LoadDojoScene();
  void LoadRulesScene();
  void LoadMoreMenuScene();
  void LoadArenaScene();
  void LoadModeSelectScene();
  void PlayMainMenuMusic();

  static void Bind(platform::Binder<MainMenu>& b);

  using Object = platform::Ref<platform::GameObject>;
  Object resumeMatchUI;
  Object mainMenuCharacter;
  // Scene names given to Load; play_attempt02 is the one LoadArenaScene opens.
  std::string selectDifficultyScene, dojoScene, moreMenuScene, rulesScene, play_attempt02, modeSelectScene;
  Object dojoButton, playButton, moreButton;
  Object yesButton, noButton;
  Object screenSwipe;
  // The pages sit in the pop-up, and RulesPlayButtonOne swaps the first for the second.
  Object rulesPopUp, rulesPageOne, rulesPageTwo;
  float loadTime = 0.5f;

 private:
  void HideMainButtons();
  // Takes an operation name as bound, not a scene name; Load takes the scene.
  void SwipeTo(const char* loadOp);
  void Load(const std::string& scene);
};

}  // namespace menus
