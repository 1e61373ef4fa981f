/*
 * Turns five operations without arguments into character codes 1 to 5 and passes them to the
 * inherited select screen, together with the function that stores the character and the name of
 * the operation that loads the next scene.
 */
#include "online/online_player_select.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"

namespace online {

void Online_PlayerSelect::Choose(int code) {
  // The last step is a name, so it must stay equal to the one registered in Bind.
  static constexpr duel::ChoiceSteps kSteps{&core::SetCharacterFromCode, nullptr, "LoadFindMatchesScene"};
  CharacterSelectScreen::Choose(kSteps, code);
}

// These codes must agree with core::SetCharacterFromCode: Mai sends 3, and renumbering here alone
// would select another fighter.
void Online_PlayerSelect::SelectPlayerHitori() { Choose(1); }
void Online_PlayerSelect::SelectPlayerIbara() { Choose(2); }
void Online_PlayerSelect::SelectPlayerMai() { Choose(3); }
void Online_PlayerSelect::SelectPlayerNagatomo() { Choose(4); }
void Online_PlayerSelect::SelectPlayerDummy() { Choose(5); }

void Online_PlayerSelect::LoadFindMatchesScene() { engine().LoadScene(findMatchesScene); }

void Online_PlayerSelect::Bind(platform::Binder<Online_PlayerSelect>& b) {
  b.Op("SelectPlayerHitori", &Online_PlayerSelect::SelectPlayerHitori)
      .Op("SelectPlayerIbara", &Online_PlayerSelect::SelectPlayerIbara)
      .Op("SelectPlayerMai", &Online_PlayerSelect::SelectPlayerMai)
      .Op("SelectPlayerNagatomo", &Online_PlayerSelect::SelectPlayerNagatomo)
      .Op("SelectPlayerDummy", &Online_PlayerSelect::SelectPlayerDummy)
      .Op("LoadFindMatchesScene", &Online_PlayerSelect::LoadFindMatchesScene);
  b.Field("findMatchesScene", &Online_PlayerSelect::findMatchesScene).Field("loadTime", &Online_PlayerSelect::loadTime);
}

}  // namespace online
