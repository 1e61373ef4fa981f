/*
 * Plays a random sword-draw cue and requests the main menu scene in the same call, while the menu
 * music has its own operation.
 */
#include "menus/splash_screen_transition.h"

#include "core/audio_manager.h"
#include "platform/engine/engine.h"

namespace menus {

void SplashScreenTransition::TransitionToMainMenu() {
  core::PlayRandomCue(engine(), core::Cue::kDrawSword);
  engine().LoadScene(mainMenuScene);
}

void SplashScreenTransition::PlayMainMenuMusic() {
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->PlayMainMenuMusic();
}

}  // namespace menus
