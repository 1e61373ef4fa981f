#pragma once

#include <string>

#include "duel/match_cast.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace duel {

// Freezes and resumes a match and lets the player leave it. A match left
// this way stays resumable: the resume keys are not touched. Other pause
// menus (the dojo's) derive from it and change only what leaving does.
class PausedController : public platform::Behaviour<PausedController>, public MatchCast {
 public:
  static constexpr const char* kTypeName = "PausedController";

  PausedController() = default;
  PausedController(const PausedController&) = default;
  ~PausedController() override = default;

  void PauseButton();
  void ResumeButton();
  virtual void ExitButton();
  void LoadMainMenu();

  static void Bind(platform::Binder<PausedController>& b);
  // For derived pause menus: the same operations under their own type.
  template <class T>
  static void BindPause(platform::Binder<T>& b) {
    b.Op("PauseButton", &T::PauseButton)
        .Op("ResumeButton", &T::ResumeButton)
        .Op("ExitButton", &T::ExitButton)
        .Op("LoadMainMenu", &T::LoadMainMenu);
    b.Field("mainMenuScene", &T::mainMenuScene).Field("loadTime", &T::loadTime);
  }

  platform::Ref<platform::GameObject> tauntBar, attackBar, pauseScreen, pauseButton, screenSwipe;
  std::string mainMenuScene;
  float loadTime = 0.5f;

 protected:
  // Shows or hides the bars and the pause button (the pause screen the other way).
  void ShowControls(bool controls);
};

}  // namespace duel
