/*
 * Fills in the difficulty screen's part of the shared choice steps. Start reveals what the game
 * manager says is unlocked; a button's operation passes its code to Choose, which has it recorded
 * and stored and starts the swipe. The swipe is given the name of the operation that loads the
 * next scene.
 */
#include "duel/difficulty_select.h"

#include "core/game_manager.h"
#include "duel/choice_screen.h"
#include "platform/engine/engine.h"

namespace duel {

void DifficultySelect::Start() {
  auto* gm = core::GameManager::_instance.get(engine());
  if (!gm) return;
  // Easy has no row because it is not subject to an unlock.
  ShowUnlocked({{gm->fifthDanUnlocked, fakeMediumButton.get(), mediumButton.get()},
                {gm->tenthDanUnlocked, fakeHardButton.get(), hardButton.get()},
                {gm->lifeOrDeathUnlocked, fakeChaosButton.get(), chaosButton.get()}});
}

void DifficultySelect::Choose(int code) {
  // The last string must stay equal to the name bound for LoadSelectPlayerScene below, since the
  // transition gets the operation by name.
  static constexpr ChoiceSteps kSteps{&core::SetDifficultyFromCode, "resumeDifficulty", "LoadSelectPlayerScene"};
  ConfirmChoice(*this, kSteps, code,
                {fakeMediumButton.get(), fakeHardButton.get(), fakeChaosButton.get(), mediumButton.get(),
                 hardButton.get(), chaosButton.get(), easyButton.get()},
                screenSwipe.get(), loadTime);
}

// These codes also go into the stored resume setting, so renumbering them would change what an
// already stored value means.
void DifficultySelect::SelectDifficultyEasy() { Choose(1); }
void DifficultySelect::SelectDifficultyIntermediate() { Choose(2); }
void DifficultySelect::SelectDifficultyExpert() { Choose(3); }
void DifficultySelect::SelectDifficultyChaos() { Choose(4); }

void DifficultySelect::LoadSelectPlayerScene() { engine().LoadScene(selectPlayerScene); }

void DifficultySelect::Bind(platform::Binder<DifficultySelect>& b) {
  b.Op("SelectDifficultyEasy", &DifficultySelect::SelectDifficultyEasy)
      .Op("SelectDifficultyIntermediate", &DifficultySelect::SelectDifficultyIntermediate)
      .Op("SelectDifficultyExpert", &DifficultySelect::SelectDifficultyExpert)
      .Op("SelectDifficultyChaos", &DifficultySelect::SelectDifficultyChaos)
      .Op("LoadSelectPlayerScene", &DifficultySelect::LoadSelectPlayerScene);
  b.Field("selectPlayerScene", &DifficultySelect::selectPlayerScene).Field("loadTime", &DifficultySelect::loadTime);
}

}  // namespace duel
