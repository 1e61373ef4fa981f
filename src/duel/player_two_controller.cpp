#include "duel/player_two_controller.h"

#include "duel/timer.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"

namespace duel {

PlayerTwoController::PlayerTwoController()
    : FighterFlags(Options{.hasIntro = true, .resetAttacksRestartsClock = true}) {
  introAnimation = true;
}

void PlayerTwoController::Start() {
  UpdateHealthUI();
  midTaunt = true;
  midAttackSelected = true;
}

void PlayerTwoController::Update() { PushAnimParams(anim.get()); }

void PlayerTwoController::RestartClock() {
  if (auto* t = timer.get()) t->ResetTimer();
}

void PlayerTwoController::RefreshOpponentMarkers() {
  if (auto* t = timer.get()) {
    ShowHealthMarkers(t->PlayerOneCurrentHealth, t->PlayerOneHP01.get(), t->PlayerOneHP02.get(),
                      t->PlayerOneHP03.get());
  }
}

void PlayerTwoController::Bind(platform::Binder<PlayerTwoController>& b) {
  BindFlags(b);
  BindIntro(b);
  BindRelays(b);
  b.Field("lastRoundDraw", &PlayerTwoController::lastRoundDraw)
      .Field("lastRoundHighDraw", &PlayerTwoController::lastRoundHighDraw)
      .Field("lastRoundMidDraw", &PlayerTwoController::lastRoundMidDraw)
      .Field("lastRoundLowDraw", &PlayerTwoController::lastRoundLowDraw);
}

}  // namespace duel
