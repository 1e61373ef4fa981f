/*
 * Runs the player's fighter in the dojo: each frame its flags go to the animator, and the
 * operations registered in `Bind` can be called by name to end the bout or cue the crowd. Hit
 * points belong to the master behind `timer`, so this class only reads them, to redraw the
 * opponent's markers and to decide win or loss.
 */
#include "tutorial/tutorial_player_one.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "tutorial/tutorial_master.h"

namespace tutorial {
namespace {

// Soft floor; clash and hit draw the crowd's reaction in the dojo too, but
// neither vibrates nor shakes the camera.
core::RelayProfile PlayerProfile() {
  core::RelayProfile p;
  p.floor = core::Floor::kSoft;
  p.clash.crowd = core::CueExtras::Crowd::kAlways;
  p.hit.crowd = core::CueExtras::Crowd::kAlways;
  return p;
}

}  // namespace

TutorialPlayerOne::TutorialPlayerOne()
    : FighterFlags(Options{.hasIntro = false, .resetAttacksRestartsClock = false}), SoundCueRelays(PlayerProfile()) {}

void TutorialPlayerOne::Start() {
  // A player who touches nothing taunts mid and attacks mid.
  midTaunt = true;
  midAttackSelected = true;
  if (auto* audio = core::AudioManager::instance.get(engine())) {
    // Each source is looked up by itself, so one that is missing doesn't keep the others from
    // being stopped.
    for (auto* source : {&audio->winCrowd01, &audio->winCrowd02, &audio->winCrowd03, &audio->mainMenuMusic}) {
      if (auto* s = source->get()) s->Stop();
    }
  }
}

void TutorialPlayerOne::Update() { PushAnimParams(anim.get()); }

void TutorialPlayerOne::RefreshOpponentMarkers() {
  if (auto* t = timer.get()) {
    duel::ShowHealthMarkers(t->PlayerTwoCurrentHealth, t->PlayerTwoHP01.get(), t->PlayerTwoHP02.get(),
                            t->PlayerTwoHP03.get());
  }
}

void TutorialPlayerOne::LoadMatchResults() {
  // Without a manager or a master nothing is recorded, but the results scene still loads. At 0 hit
  // points the bout is a loss and `wins` stays as it was; at 1 it is a win and `wins` goes up by
  // one.
  if (auto* gm = core::GameManager::_instance.get(engine()); gm && timer) {
    if (timer->PlayerOneCurrentHealth <= 0) {
      gm->win = false;
    } else {
      gm->wins += 1;
      gm->win = true;
    }
  }
  engine().LoadScene(matchResults);
}

void TutorialPlayerOne::CrowdForWin() { core::PlayRandomCuePlain(engine(), core::Cue::kWinningCrowd); }

void TutorialPlayerOne::Bind(platform::Binder<TutorialPlayerOne>& b) {
  BindFlags(b);
  BindRelays(b);
  b.Op("LoadMatchResults", &TutorialPlayerOne::LoadMatchResults).Op("CrowdForWin", &TutorialPlayerOne::CrowdForWin);
  b.Field("matchResults", &TutorialPlayerOne::matchResults);
}

}  // namespace tutorial
