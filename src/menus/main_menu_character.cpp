/*
 * Plays the menu character's combos on a repeating countdown. In the last two units of a cycle a
 * random combo is requested, its flag goes to the animator, and the end of the cycle clears the
 * flags for the next one.
 */
#include "menus/main_menu_character.h"

#include "core/audio_manager.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"

namespace menus {

void MainMenuCharacter::Start() {
  combos = {"Combo01", "Combo02", "Combo03"};
  comboCountdown = 3;
  if (auto* audio = core::AudioManager::instance.get(engine())) {
    // The check keeps music that is already playing from starting over when the menu is entered
    // again.
    if (auto* music = audio->mainMenuMusic.get(); music && !music->isPlaying()) audio->PlayMainMenuMusic();
  }
}

void MainMenuCharacter::Update() {
  static constexpr const char* kComboParams[3] = {"combo01", "combo02", "combo03"};
  const bool values[3] = {combo01, combo02, combo03};
  // Pushed before the choice below, so a newly set flag reaches the animator on the next update at
  // the earliest.
  comboParams_.Push(anim.get(), kComboParams, values);
  comboCountdown -= engine().deltaTime();
  if (comboCountdown > 0 && comboCountdown <= 2) {
    const int r = engine().random().Range(0, 2);
    // This runs on every update in the window, but Pick lets only the first request of a cycle
    // count.
    Call(combos[static_cast<std::size_t>(r)]);
  }
  if (comboCountdown <= 0) {
    // A later cycle runs from 4: flags are held clear down to 3, nothing happens down to 2, then a
    // combo is chosen. The first cycle starts at 3 and skips the clearing stretch.
    comboCountdown = 4;
    ClearCycle();
  } else if (comboCountdown > 3) {
    ClearCycle();
  }
}

void MainMenuCharacter::ClearCycle() { combo01 = combo02 = combo03 = comboSelected = false; }

void MainMenuCharacter::Pick(bool& flag) {
  // Once comboSelected is set, further picks leave the flags alone until ClearCycle resets it.
  if (!comboSelected) flag = true;
  comboSelected = true;
}

void MainMenuCharacter::Combo01() { Pick(combo01); }
void MainMenuCharacter::Combo02() { Pick(combo02); }
void MainMenuCharacter::Combo03() { Pick(combo03); }

void MainMenuCharacter::Bind(platform::Binder<MainMenuCharacter>& b) {
  b.Op("Combo01", &MainMenuCharacter::Combo01)
      .Op("Combo02", &MainMenuCharacter::Combo02)
      .Op("Combo03", &MainMenuCharacter::Combo03)
      .Field("combo01", &MainMenuCharacter::combo01)
      .Field("combo02", &MainMenuCharacter::combo02)
      .Field("combo03", &MainMenuCharacter::combo03)
      .Field("comboSelected", &MainMenuCharacter::comboSelected)
      .Field("comboCountdown", &MainMenuCharacter::comboCountdown);
  BindRelays(b);
}

}  // namespace menus
