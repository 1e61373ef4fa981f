#include "duel/player_one_controller.h"

#include "duel/timer.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"

namespace duel {

PlayerOneController::PlayerOneController()
    : FighterFlags(Options{.hasIntro = true, .resetAttacksRestartsClock = true}) {
  introAnimation = true;
}

void PlayerOneController::Start() {
  // A player who touches nothing taunts mid and attacks mid.
  midTaunt = true;
  midAttackSelected = true;
  UpdateHealthUI();
}

void PlayerOneController::Update() { PushAnimParams(anim.get()); }

void PlayerOneController::RestartClock() {
  if (auto* t = timer.get()) t->ResetTimer();
}

void PlayerOneController::RefreshOpponentMarkers() {
  if (auto* t = timer.get()) {
    ShowHealthMarkers(t->PlayerTwoCurrentHealth, t->PlayerTwoHP01.get(), t->PlayerTwoHP02.get(),
                      t->PlayerTwoHP03.get());
  }
}

void PlayerOneController::Bind(platform::Binder<PlayerOneController>& b) {
  BindFlags(b);
  BindIntro(b);
  BindRelays(b);
  b.Field("matchResults", &PlayerOneController::matchResults);
}

}  // namespace duel
