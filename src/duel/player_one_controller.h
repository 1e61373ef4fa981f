#pragma once

#include <string>

#include "duel/arena_cue_relays.h"
#include "duel/fighter_flags.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace duel {

class ArenaSelect;
class Timer;
class Transition;

// The player's fighter in the local arena: the flag set written by the taunt
// and attack bars and by the round clock, mirrored onto its animations. Its
// clips call back to play cues, reset the round and, at the end, record the
// match and leave for the result screen.
class PlayerOneController : public platform::Behaviour<PlayerOneController>,
                            public FighterFlags,
                            public ArenaCueRelays {
 public:
  static constexpr const char* kTypeName = "PlayerOneController";

  PlayerOneController();

  void Start() override;
  void Update() override;

  void CrowdForWin();
  void LoadMatchResults();
  void LoadMatchResultsScene();

  static void Bind(platform::Binder<PlayerOneController>& b);

  std::string matchResults;
  platform::Ref<platform::Animator> anim;
  platform::Ref<Timer> timer;
  platform::Ref<ArenaSelect> arenaSelect;
  bool ambiencePlayed = false;
  platform::Ref<Transition> transition;
  platform::Ref<platform::GameObject> highAttackToggle, midAttackToggle, lowAttackToggle;
  platform::Ref<platform::GameObject> highTauntToggle, midTauntToggle, lowTauntToggle;

 protected:
  void RestartClock() override;
  void RefreshOpponentMarkers() override;
  platform::Component& CueOwner() override { return *this; }
  const ArenaChoice* ChosenArena() const override;

 private:
  void StartAmbience();
};

}  // namespace duel
