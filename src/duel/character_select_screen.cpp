/*
 * Shows the buttons of unlocked characters and hands a pick to ConfirmChoice together with the
 * buttons to hide and the swipe to leave by.
 */
#include "duel/character_select_screen.h"

#include "core/game_manager.h"

namespace duel {

void CharacterSelectScreen::Start() {
  auto* gm = core::GameManager::_instance.get(engine());
  // Without a game manager there are no unlocks to read, so the buttons stay as the scene set
  // them.
  if (!gm) return;
  ShowUnlocked({{gm->ibaraUnlocked, fakeIbaraButton.get(), ibaraButton.get()},
                {gm->maiUnlocked, fakeMaiButton.get(), maiButton.get()},
                {gm->nagatomoUnlocked, fakeNagatomoButton.get(), nagatomoButton.get()},
                {gm->dummyUnlocked, nullptr, dummyButton.get()}});
}

void CharacterSelectScreen::Choose(const ChoiceSteps& steps, int code) {
  // The Dummy's button stays: it has no look-alike to swap with.
  ConfirmChoice(*this, steps, code,
                {fakeIbaraButton.get(), fakeMaiButton.get(), fakeNagatomoButton.get(), ibaraButton.get(),
                 maiButton.get(), nagatomoButton.get(), hitoriButton.get()},
                screenSwipe.get(), loadTime);
}

}  // namespace duel
