#pragma once

#include <string>

#include "core/sound_cue_relays.h"
#include "platform/engine/component.h"

namespace menus {

// The splash screen's hand-over to the main menu, called by its animation.
class SplashScreenTransition : public platform::Behaviour<SplashScreenTransition>, public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "SplashScreenTransition";

  // The sword-draw cue, then the main menu at once.
  void TransitionToMainMenu();
  void PlayMainMenuMusic();

  static void Bind(platform::Binder<SplashScreenTransition>& b) {
    b.Op("TransitionToMainMenu", &SplashScreenTransition::TransitionToMainMenu)
        .Op("PlayMainMenuMusic", &SplashScreenTransition::PlayMainMenuMusic)
        .Field("mainMenuScene", &SplashScreenTransition::mainMenuScene);
    BindRelays(b);
  }

  std::string mainMenuScene;
};

}  // namespace menus
