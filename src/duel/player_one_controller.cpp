/*
 * Drives the player's fighter: Start sets the default choice, Update mirrors the flags onto the
 * animator, and the registered operations let clips and controls change those flags. The Timer
 * supplies the health figures and restarts the round; ArenaSelect decides which ambience and crowd
 * cues play. At the end of a match LoadMatchResults records the outcome, and LoadMatchResultsScene
 * then opens the screen that reads it.
 */
#include "duel/player_one_controller.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "duel/arena_select.h"
#include "duel/timer.h"
#include "duel/transition.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"

namespace duel {

namespace {

// Clash and hit alike: the crowd (in its arena), a vibration and the shake.
constexpr core::CueExtras kStrikeExtras{core::CueExtras::Crowd::kCrowdArenaOnly, true, true};

}  // namespace

PlayerOneController::PlayerOneController()
    : FighterFlags(Options{.hasIntro = true, .resetAttacksRestartsClock = true}),
      ArenaCueRelays(core::RelayProfile{core::Floor::kHard, kStrikeExtras, kStrikeExtras}) {
  // Set here because the flag defaults to false in FighterFlags; it stays up until
  // EndIntroAnimation clears it.
  introAnimation = true;
}

void PlayerOneController::Start() {
  // A player who touches nothing taunts mid and attacks mid.
  midTaunt = true;
  midAttackSelected = true;
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopMainMenuMusic();
  transition = engine().FindFirst<Transition>();
  UpdateHealthUI();
}

void PlayerOneController::Update() {
  StartAmbience();
  PushAnimParams(anim.get());
}

void PlayerOneController::StartAmbience() {
  const ArenaSelect* a = arenaSelect.get();
  // A frame with no arena chosen yet returns without setting ambiencePlayed, so the next Update
  // tries again; once a cue has been started, this test stops it from being restarted.
  if (ambiencePlayed || !a) return;
  // The arena is chosen by a call scheduled on its first frame, so the
  // ambience starts on the frame after.
  if (a->arenaSelected)
    core::PlayRandomCuePlain(engine(), core::Cue::kCrowdArena);
  else if (a->dojoSelected)
    core::PlayRandomCuePlain(engine(), core::Cue::kDojo);
  else if (a->woodsSelected)
    core::PlayRandomCuePlain(engine(), core::Cue::kWoods);
  else if (a->docksSelected)
    core::PlayRandomCuePlain(engine(), core::Cue::kDocks);
  else
    return;
  ambiencePlayed = true;
}

void PlayerOneController::CrowdForWin() {
  const ArenaSelect* a = arenaSelect.get();
  if (a && a->arenaSelected) core::PlayRandomCuePlain(engine(), core::Cue::kWinningCrowd);
}

void PlayerOneController::LoadMatchResults() {
  auto* gm = core::GameManager::_instance.get(engine());
  const Timer* t = timer.get();
  if (gm && t) {
    // The player's own health alone decides the result: 0 is a loss, 1 or more a win. Each call on
    // a win adds to the count, so the operation must run once per match. A loss leaves the count
    // for the result screen to show.
    if (t->PlayerOneCurrentHealth <= 0) {
      gm->win = false;
    } else {
      gm->wins += 1;
      gm->win = true;
    }
  }
  if (auto* tr = transition.get()) tr->DeactivateObjectes();
}

void PlayerOneController::LoadMatchResultsScene() { engine().LoadScene(matchResults); }

// The conversion to ArenaChoice needs the full ArenaSelect type, hence its include above; the
// result may be null.
const ArenaChoice* PlayerOneController::ChosenArena() const { return arenaSelect.get(); }

// Reached through ResetTimer on the flag set, which forwards to this hook.
void PlayerOneController::RestartClock() {
  if (auto* t = timer.get()) t->ResetTimer();
}

void PlayerOneController::RefreshOpponentMarkers() {
  if (auto* t = timer.get()) {
    // With two hit points left, the opponent's first two markers show and the third is hidden.
    ShowHealthMarkers(t->PlayerTwoCurrentHealth, t->PlayerTwoHP01.get(), t->PlayerTwoHP02.get(),
                      t->PlayerTwoHP03.get());
  }
}

void PlayerOneController::Bind(platform::Binder<PlayerOneController>& b) {
  BindFlags(b);
  BindIntro(b);
  BindRelays(b);
  b.Op("CrowdForWin", &PlayerOneController::CrowdForWin)
      .Op("LoadMatchResults", &PlayerOneController::LoadMatchResults)
      .Op("LoadMatchResultsScene", &PlayerOneController::LoadMatchResultsScene);
  b.Field("matchResults", &PlayerOneController::matchResults)
      .Field("ambiencePlayed", &PlayerOneController::ambiencePlayed);
}

}  // namespace duel
