#pragma once

#include <string>

#include "core/sound_cue_relays.h"
#include "duel/fighter_flags.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace tutorial {

class TutorialMaster;

// The player's fighter in the dojo: the duel's flag set without an intro,
// its clock and hit points are the master's, and it restarts no clock.
class TutorialPlayerOne : public platform::Behaviour<TutorialPlayerOne>,
                          public duel::FighterFlags,
                          public core::SoundCueRelays {
 public:
  static constexpr const char* kTypeName = "TutorialPlayerOne";

  TutorialPlayerOne();

  void Start() override;
  void Update() override;

  // Records the bout as the duel's fighter does, then leaves at once.
  void LoadMatchResults();
  void CrowdForWin();

  static void Bind(platform::Binder<TutorialPlayerOne>& b);

  std::string matchResults = "MatchResults";
  platform::Ref<platform::Animator> anim;
  platform::Ref<TutorialMaster> timer;
  platform::Ref<platform::GameObject> highAttackToggle, midAttackToggle, lowAttackToggle;
  platform::Ref<platform::GameObject> highTauntToggle, midTauntToggle, lowTauntToggle;

 protected:
  void RestartClock() override {}
  void RefreshOpponentMarkers() override;
};

}  // namespace tutorial
