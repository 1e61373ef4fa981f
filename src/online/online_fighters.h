#pragma once

#include <string>

#include "duel/arena_cue_relays.h"
#include "duel/fighter_flags.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/multiplayer/state_stream.h"

namespace platform {
class Animator;
}

namespace online {

class Online_ArenaSelect;
class Online_Timer;
class Online_Transition;

// The 27 flags in the order the fighters' stream carries them: per height
// (high, mid, low) taunt, attack, draw, hit, hit-die, dead, attack-win,
// attack-won, attack-selected.
inline constexpr duel::FlagKind kStreamedKinds[] = {
    duel::FlagKind::kTaunt,     duel::FlagKind::kAttack,    duel::FlagKind::kDraw,
    duel::FlagKind::kHit,       duel::FlagKind::kHitDie,    duel::FlagKind::kDead,
    duel::FlagKind::kAttackWin, duel::FlagKind::kAttackWon, duel::FlagKind::kAttackSelected};

// What both online fighters are: the fighter flag set with its clips'
// operations and the arena's sound cues, under the online round clock, with
// the flags streamed from player one's device. They find the clock, the
// arena selector, the transition and the camera shake by type, since they
// are copied from templates at run time.
class OnlineFighter : public platform::Component,
                      public duel::FighterFlags,
                      public duel::ArenaCueRelays,
                      public platform::StateStreamObserver {
 public:
  // Copied from a template: it drives its own object's animator.
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnStateStream(platform::StateStream& stream) override;

  void CrowdForWin();
  void LoadMatchResults();
  void LoadMatchResultsScene();

  std::string matchResults;
  platform::Ref<platform::Animator> anim;
  platform::Ref<Online_Timer> timer;
  platform::Ref<Online_ArenaSelect> arenaSelect;
  platform::Ref<Online_Transition> transition;
  float loadTime = 0.5f;

  template <class T>
  static void BindFighter(platform::Binder<T>& b);

 protected:
  OnlineFighter();
  OnlineFighter(const OnlineFighter&) = default;

  // Player two's fighter takes its choice from the clock first.
  virtual void BeforeParams() {}

  void RestartClock() override;
  platform::Component& CueOwner() override { return *this; }
  const duel::ArenaChoice* ChosenArena() const override;

 private:
  void FindPartners();
};

// Player one's fighter.
class Online_PlayerOneController : public platform::Behaviour<Online_PlayerOneController, OnlineFighter> {
 public:
  static constexpr const char* kTypeName = "Online_PlayerOneController";
  void Start() override;
  static void Bind(platform::Binder<Online_PlayerOneController>& b) { BindFighter(b); }

 protected:
  void RefreshOpponentMarkers() override;
};

// Player two's fighter: every frame it takes player two's latest choice from
// the round clock, so a reset undoes it only until the next frame.
class Online_PlayerTwoController : public platform::Behaviour<Online_PlayerTwoController, OnlineFighter> {
 public:
  static constexpr const char* kTypeName = "Online_PlayerTwoController";
  static void Bind(platform::Binder<Online_PlayerTwoController>& b) { BindFighter(b); }

 protected:
  void BeforeParams() override;
  void RefreshOpponentMarkers() override;
};

template <class T>
void OnlineFighter::BindFighter(platform::Binder<T>& b) {
  BindFlags(b);
  duel::BindIntro(b);
  BindRelays(b);
  b.Op("CrowdForWin", &T::CrowdForWin)
      .Op("LoadMatchResults", &T::LoadMatchResults)
      .Op("LoadMatchResultsScene", &T::LoadMatchResultsScene);
  b.Field("matchResults", &OnlineFighter::matchResults).Field("loadTime", &OnlineFighter::loadTime);
}

}  // namespace online
