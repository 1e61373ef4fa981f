/*
 * Runs the shared round clock for the local duel and keeps the fighters' health in the stored
 * settings, so that an interrupted match can continue. Awake restores both values, Update finds
 * the fighters and ticks the clock, and RoundResults stores each lost point. In a Shikatsu run it
 * also notes draws on the opponent and clears them after a decided exchange.
 */
#include "duel/timer.h"

#include "core/game_manager.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"

namespace duel {
namespace {

int StartingHealth(platform::Engine& engine, const char* key, int maxHealth) {
  // A stored 2 resumes at 2, even in a Shikatsu run. A stored 0, as RoundResults writes for a
  // beaten fighter, starts at 1 there and at maxHealth otherwise.
  int stored = engine.settings().GetInt(key);
  if (stored >= 1) return stored;
  return core::IsShikatsuRun(engine) ? 1 : maxHealth;
}

// The opponent's memory of a drawn exchange, used at "SHIKATSU".
bool PlayerTwoController::*const kLastRoundDrawAt[3] = {&PlayerTwoController::lastRoundHighDraw,
                                                        &PlayerTwoController::lastRoundMidDraw,
                                                        &PlayerTwoController::lastRoundLowDraw};

void ForgetDraw(PlayerTwoController& p2) {
  p2.lastRoundDraw = p2.lastRoundHighDraw = p2.lastRoundMidDraw = p2.lastRoundLowDraw = false;
}

}  // namespace

void Timer::Awake() {
  engine().settings().SetInt("resumeMatch", 1);
  PlayerOneCurrentHealth = StartingHealth(engine(), "resumeP1Health", PlayerOneMaxHealth);
  PlayerTwoCurrentHealth = StartingHealth(engine(), "resumeP2Health", PlayerTwoMaxHealth);
}

void Timer::Start() {
  countdown = 5.9f;
  countdownToCountdown = 3.0f;
}

void Timer::Update() {
  // A fighter hidden since it was found counts as missing: on a match's first
  // frame the opponent shown at once may be replaced by a scheduled choice.
  if (!P1 || !P1->gameObject().activeInHierarchy()) P1 = engine().FindFirst<PlayerOneController>();
  if (!P2 || !P2->gameObject().activeInHierarchy()) P2 = engine().FindFirst<PlayerTwoController>();

  // Comes after the lookups because it can reach RoundResults in this same frame, which needs both
  // fighters.
  Tick(engine().deltaTime());
}

void Timer::RoundResults() {
  const bool chaos = core::IsShikatsuRun(engine());
  auto& settings = engine().settings();
  PlayerTwoController* p2 = P2.get();
  // Resolve returns no exchanges when either fighter is missing, so p2 is non-null wherever the
  // loop body uses it.
  for (const Exchange& x : Resolve(P1.get(), p2)) {
    if (x.draw) {
      if (chaos) {
        p2->lastRoundDraw = true;
        p2->*kLastRoundDrawAt[static_cast<int>(x.one)] = true;
      }
      continue;
    }
    settings.SetInt(x.playerOneLost ? "resumeP1Health" : "resumeP2Health", x.loserHealth);
    if (chaos) ForgetDraw(*p2);
  }
}

}  // namespace duel
