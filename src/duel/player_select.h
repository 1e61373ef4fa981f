#pragma once

#include <string>

#include "duel/character_select_screen.h"
#include "platform/engine/component.h"

namespace duel {

// The local character screen: the choice is also stored for a resumed run,
// and leads to the arena.
class PlayerSelect : public platform::Behaviour<PlayerSelect, CharacterSelectScreen> {
 public:
  static constexpr const char* kTypeName = "PlayerSelect";

  void SelectPlayerHitori();
  void SelectPlayerIbara();
  void SelectPlayerMai();
  void SelectPlayerNagatomo();
  void SelectPlayerDummy();
  void LoadAreneScene();

  static void Bind(platform::Binder<PlayerSelect>& b);

  std::string arenaScene;

 private:
  void Choose(int code);
};

}  // namespace duel
