#pragma once

#include <array>
#include <string>

#include "core/sound_cue_relays.h"
#include "duel/fighter_flags.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
}  // namespace platform

namespace tutorial {

class TutorialMaster;
class TutorialPlayerOne;

// The dojo's training dummy: the computer opponent's flag set and
// combinations, but its stance follows the master's open lesson instead of a
// difficulty, it never lies and it restarts no clock.
class TutorialDummy : public platform::Behaviour<TutorialDummy>,
                      public duel::FighterFlags,
                      public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "TutorialDummy";

  TutorialDummy();

  void Start() override;
  void Update() override;

  void MatchStart();
  void TauntHighAttackHigh() { SetCombination(duel::Height::kHigh, duel::Height::kHigh); }
  void TauntMidAttackMid() { SetCombination(duel::Height::kMid, duel::Height::kMid); }
  void TauntLowAttackLow() { SetCombination(duel::Height::kLow, duel::Height::kLow); }
  void TauntHighAttackLow() { SetCombination(duel::Height::kHigh, duel::Height::kLow); }
  void TauntMidAttackHigh() { SetCombination(duel::Height::kMid, duel::Height::kHigh); }
  void TauntLowAttackMid() { SetCombination(duel::Height::kLow, duel::Height::kMid); }
  // The result is the player's to record.
  void LoadMatchResults();
  void CrowdForWin() {}

  static void Bind(platform::Binder<TutorialDummy>& b);

  platform::Ref<platform::Animator> anim;
  platform::Ref<TutorialMaster> timer;
  platform::Ref<TutorialPlayerOne> playerOne;
  bool liar = false;
  bool susceptible = false;
  // The one random choice of the scene has been made (never cleared).
  bool timerCode02Done = false;
  std::array<std::string, 3> nonLiarAttacks{"TauntHighAttackHigh", "TauntMidAttackMid", "TauntLowAttackLow"};

 protected:
  void RestartClock() override {}
  void RefreshOpponentMarkers() override;

 private:
  void AnswerPlayersTaunt();
};

}  // namespace tutorial
