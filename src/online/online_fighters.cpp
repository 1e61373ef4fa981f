/*
 * Drives the two fighters of an online match. Each frame a fighter looks up the scene partners it
 * still lacks, lets player two's fighter copy its choice from the round clock, and then hands its
 * flags to the animator. The same flags travel through the state stream, and the end-of-match
 * operations pass the result on to RecordOutcome.
 */
#include "online/online_fighters.h"

#include "core/audio_manager.h"
#include "core/sound_cue_relays.h"
#include "duel/camera_shake.h"
#include "online/match_outcome.h"
#include "online/online_arena_select.h"
#include "online/online_service.h"
#include "online/online_timer.h"
#include "online/online_transition.h"
#include "platform/anim/animator.h"

namespace online {
namespace {

// As the local player's fighter: clash and hit add the crowd (in its arena),
// a vibration and the shake.
constexpr core::CueExtras kStrikeExtras{core::CueExtras::Crowd::kCrowdArenaOnly, true, true};

}  // namespace

OnlineFighter::OnlineFighter()
    : FighterFlags(Options{.hasIntro = true, .resetAttacksRestartsClock = true}),
      ArenaCueRelays(core::RelayProfile{core::Floor::kHard, kStrikeExtras, kStrikeExtras}) {
  introAnimation = true;
}

void OnlineFighter::Awake() { AimAtOwnPart(gameObject(), anim); }

void OnlineFighter::Start() {
  // A fighter enters with the middle taunt and the middle attack.
  midTaunt = true;
  midAttackSelected = true;
}

// The base Start is called explicitly because this override replaces it; without the call the
// middle taunt and attack would not be set.
void Online_PlayerOneController::Start() {
  OnlineFighter::Start();
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopMainMenuMusic();
}

void OnlineFighter::FindPartners() {
  platform::Engine& e = engine();
  FindWhileMissing(e, transition);
  FindWhileMissing(e, timer);
  FindWhileMissing(e, arenaSelect);
  FindWhileMissing(e, cameraShake);
}

void OnlineFighter::Update() {
  // The order matters: BeforeParams reads the timer found here, and the animator must get the
  // flags after player two's choice went in, or it would show that choice a frame late.
  FindPartners();
  BeforeParams();
  PushAnimParams(anim.get());
}

void Online_PlayerTwoController::BeforeParams() {
  const Online_Timer* t = timer.get();
  // The clock may not be found yet; the fighter then keeps the flags it has.
  if (!t) return;
  using duel::Height;
  // Each test in turn, each overriding the one before; a clear flag changes nothing.
  if (t->p2AttackHigh) SelectAttack(Height::kHigh);
  if (t->p2AttackMid) SelectAttack(Height::kMid);
  // With both p2AttackMid and p2AttackLow set, the low attack is selected last and stands.
  if (t->p2AttackLow) SelectAttack(Height::kLow);
  if (t->p2HighTaunt) SetTaunt(Height::kHigh);
  if (t->p2MidTaunt) SetTaunt(Height::kMid);
  if (t->p2LowTaunt) SetTaunt(Height::kLow);
}

void OnlineFighter::OnStateStream(platform::StateStream& stream) {
  // Height is the outer loop and kind the inner one, nine values per height, so the tenth value is
  // the middle taunt. Reordering kHeights or kStreamedKinds changes the layout for both devices.
  for (duel::Height h : duel::kHeights) {
    for (duel::FlagKind k : kStreamedKinds) stream.Serialize(Flag(k, h));
  }
}

void OnlineFighter::CrowdForWin() {
  if (InCrowdArena()) core::PlayRandomCuePlain(engine(), core::Cue::kWinningCrowd);
}

// May run more than once per match: RecordOutcome returns early when the timer is missing, the
// round is undecided or matchOver is already set.
void OnlineFighter::LoadMatchResults() { RecordOutcome(*this, timer.get(), transition.get()); }

void OnlineFighter::LoadMatchResultsScene() { engine().LoadScene(matchResults); }

void OnlineFighter::RestartClock() {
  if (auto* t = timer.get()) t->ResetTimer();
}

const duel::ArenaChoice* OnlineFighter::ChosenArena() const { return arenaSelect.get(); }

// The markers belong to the opponent, hence the crossing: player one's fighter updates player
// two's health, and player two's fighter updates player one's.
void Online_PlayerOneController::RefreshOpponentMarkers() {
  if (auto* t = timer.get()) t->UpdatePlayerTwoHealth();
}

void Online_PlayerTwoController::RefreshOpponentMarkers() {
  if (auto* t = timer.get()) t->UpdatePlayerOneHealth();
}

}  // namespace online
