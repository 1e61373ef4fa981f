/*
 * Gives each character button a code from 1 to 5 and passes it to the shared selection screen with
 * this screen's own steps: the setter for the game state, the settings key and the operation that
 * loads the arena.
 */
#include "duel/player_select.h"

#include "core/game_manager.h"
#include "duel/choice_screen.h"
#include "platform/engine/engine.h"

namespace duel {

void PlayerSelect::Choose(int code) {
  // "LoadAreneScene" has to be spelled exactly as in Bind, because it is passed as a name.
  static constexpr ChoiceSteps kSteps{&core::SetCharacterFromCode, "resumeP1Character", "LoadAreneScene"};
  // The qualifier is needed: this class's one-argument Choose hides the inherited one.
  CharacterSelectScreen::Choose(kSteps, code);
}

void PlayerSelect::SelectPlayerHitori() { Choose(1); }
void PlayerSelect::SelectPlayerIbara() { Choose(2); }
void PlayerSelect::SelectPlayerMai() { Choose(3); }
void PlayerSelect::SelectPlayerNagatomo() { Choose(4); }
void PlayerSelect::SelectPlayerDummy() { Choose(5); }

void PlayerSelect::LoadAreneScene() { engine().LoadScene(arenaScene); }

void PlayerSelect::Bind(platform::Binder<PlayerSelect>& b) {
  b.Op("SelectPlayerHitori", &PlayerSelect::SelectPlayerHitori)
      .Op("SelectPlayerIbara", &PlayerSelect::SelectPlayerIbara)
      .Op("SelectPlayerMai", &PlayerSelect::SelectPlayerMai)
      .Op("SelectPlayerNagatomo", &PlayerSelect::SelectPlayerNagatomo)
      .Op("SelectPlayerDummy", &PlayerSelect::SelectPlayerDummy)
      .Op("LoadAreneScene", &PlayerSelect::LoadAreneScene);
  b.Field("arenaScene", &PlayerSelect::arenaScene).Field("loadTime", &PlayerSelect::loadTime);
}

}  // namespace duel
