#pragma once

#include <array>
#include <string>

#include "core/sound_cue_relays.h"
#include "platform/anim/bool_params.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
}

namespace menus {

// The fighter idling on the main menu: every four seconds (three for the
// first cycle) one of three sword combos, picked at random, plays.
class MainMenuCharacter : public platform::Behaviour<MainMenuCharacter>, public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "MainMenuCharacter";

  MainMenuCharacter() : SoundCueRelays({core::Floor::kSoft, {}, {}}) {}

  void Start() override;
  void Update() override;

  // Pick operations, called by name: the first pick of a cycle wins.
  void Combo01();
  void Combo02();
  void Combo03();

  static void Bind(platform::Binder<MainMenuCharacter>& b);

  platform::Ref<platform::Animator> anim;
  bool combo01 = false, combo02 = false, combo03 = false;
  bool comboSelected = false;
  float comboCountdown = 0;
  std::array<std::string, 3> combos;

 private:
  void Pick(bool& flag);
  void ClearCycle();
  platform::BoolParams comboParams_;
};

}  // namespace menus
