#include "menus/splash_screen_transition.h"

#include "core/audio_manager.h"
#include "platform/engine/engine.h"

namespace menus {

void SplashScreenTransition::TransitionToMainMenu() {
  core::PlayRandomCue(core::Cue::kDrawSword);
  engine().LoadScene(mainMenuScene);
}

void SplashScreenTransition::PlayMainMenuMusic() {
  if (auto* audio = core::AudioManager::instance.get()) audio->PlayMainMenuMusic();
}

}  // namespace menus
