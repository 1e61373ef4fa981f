#pragma once

#include <string>

#include "duel/character_select_screen.h"
#include "platform/engine/component.h"

namespace online {

// The online character select: the local screen's choice without the resume
// key (a duel cannot be resumed), leading to the lobby.
class Online_PlayerSelect : public platform::Behaviour<Online_PlayerSelect, duel::CharacterSelectScreen> {
 public:
  static constexpr const char* kTypeName = "Online_PlayerSelect";

  void SelectPlayerHitori();
  void SelectPlayerIbara();
  void SelectPlayerMai();
  void SelectPlayerNagatomo();
  void SelectPlayerDummy();
  void LoadFindMatchesScene();

  static void Bind(platform::Binder<Online_PlayerSelect>& b);

  std::string findMatchesScene;

 private:
  void Choose(int code);
};

}  // namespace online
