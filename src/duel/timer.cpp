#include "duel/timer.h"

#include "core/game_manager.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"

namespace duel {
namespace {

constexpr const char* kStageParams[7] = {"timer00", "timer05", "timer04", "timer03", "timer02", "timer01", "timerGo"};

bool Chaos() {
  auto* gm = core::GameManager::_instance.get();
  return gm && gm->chaos;
}

int StartingHealth(platform::StoredSettings& s, const char* key, int maxHealth) {
  int stored = s.GetInt(key);
  if (stored >= 1) return stored;
  return Chaos() ? 1 : maxHealth;
}

// The opponent's memory of a drawn exchange, used at "SHIKATSU".
bool PlayerTwoController::*const kLastRoundDrawAt[3] = {&PlayerTwoController::lastRoundHighDraw,
                                                        &PlayerTwoController::lastRoundMidDraw,
                                                        &PlayerTwoController::lastRoundLowDraw};

void ForgetDraw(PlayerTwoController& p2) {
  p2.lastRoundDraw = p2.lastRoundHighDraw = p2.lastRoundMidDraw = p2.lastRoundLowDraw = false;
}

}  // namespace

StageFlags StageFor(float c, float p) {
  return {5.0f <= c && c < 5.9f, 4.0f <= c && c < 4.9f, 3.0f <= c && c < 3.9f,
          2.0f <= c && c < 2.9f, 1.0f <= c && c < 1.9f, c <= 0.9f && p < 0};
}

void Timer::Awake() {
  auto& s = engine().settings();
  s.SetInt("resumeMatch", 1);
  PlayerOneCurrentHealth = StartingHealth(s, "resumeP1Health", PlayerOneMaxHealth);
  PlayerTwoCurrentHealth = StartingHealth(s, "resumeP2Health", PlayerTwoMaxHealth);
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

  const float dt = engine().deltaTime();
  countdownToCountdown -= dt;
  timer00 = countdownToCountdown > 0;
  if (countdownToCountdown <= 0) countdown -= dt;
  ComputeStageFlags();
  if (countdown <= 0 && !resultCode01Done) RoundResults();
  PushStageFlags();
}

void Timer::ComputeStageFlags() {
  StageFlags f = StageFor(countdown, countdownToCountdown);
  timer05 = f.timer05;
  timer04 = f.timer04;
  timer03 = f.timer03;
  timer02 = f.timer02;
  timer01 = f.timer01;
  timerGo = f.timerGo;
}

void Timer::PushStageFlags() {
  platform::Animator* a = anim.get();
  if (!a) return;
  if (paramsFor_.get() != a) {
    for (int i = 0; i < 7; ++i) paramIndex_[i] = a->ParamIndex(kStageParams[i]);
    paramsFor_ = a;
  }
  const bool values[7] = {timer00, timer05, timer04, timer03, timer02, timer01, timerGo};
  for (int i = 0; i < 7; ++i) a->SetBool(paramIndex_[i], values[i]);
}

void Timer::ResetTimer() {
  resultCode01Done = false;
  countdown = 5.9f;
  countdownToCountdown = 3.0f;
}

void Timer::RoundResults() {
  resultCode01Done = true;
  PlayerOneController* p1 = P1.get();
  PlayerTwoController* p2 = P2.get();
  if (!p1 || !p2) return;
  const bool chaos = Chaos();
  auto& settings = engine().settings();

  for (Height mine : kHeights) {
    for (Height theirs : kHeights) {
      if (!p1->Selected(mine) || !p2->Selected(theirs)) continue;
      if (mine == theirs) {
        p1->Flag(FlagKind::kDraw, mine) = true;
        p2->Flag(FlagKind::kDraw, theirs) = true;
        if (chaos) {
          p2->lastRoundDraw = true;
          p2->*kLastRoundDrawAt[static_cast<int>(mine)] = true;
        }
        continue;
      }
      const bool playerWins = Beats(mine, theirs);
      FighterFlags& winner = playerWins ? static_cast<FighterFlags&>(*p1) : static_cast<FighterFlags&>(*p2);
      FighterFlags& loser = playerWins ? static_cast<FighterFlags&>(*p2) : static_cast<FighterFlags&>(*p1);
      const Height winnerAt = playerWins ? mine : theirs;
      const Height loserAt = playerWins ? theirs : mine;
      int& loserHealth = playerWins ? PlayerTwoCurrentHealth : PlayerOneCurrentHealth;
      loserHealth -= 1;
      settings.SetInt(playerWins ? "resumeP2Health" : "resumeP1Health", loserHealth);
      if (loserHealth > 0) {
        loser.Flag(FlagKind::kHit, loserAt) = true;
        winner.Flag(FlagKind::kAttack, winnerAt) = true;
      } else {
        loser.Flag(FlagKind::kHitDie, loserAt) = true;
        loser.Flag(FlagKind::kDead, loserAt) = true;
        winner.Flag(FlagKind::kAttackWin, winnerAt) = true;
        winner.Flag(FlagKind::kAttackWon, winnerAt) = true;
      }
      if (chaos) ForgetDraw(*p2);
    }
  }
}

void Timer::Bind(platform::Binder<Timer>& b) {
  b.Op("ResetTimer", &Timer::ResetTimer).Op("RoundResults", &Timer::RoundResults);
  b.Field("resultCode01Done", &Timer::resultCode01Done)
      .Field("timer00", &Timer::timer00)
      .Field("timer05", &Timer::timer05)
      .Field("timer04", &Timer::timer04)
      .Field("timer03", &Timer::timer03)
      .Field("timer02", &Timer::timer02)
      .Field("timer01", &Timer::timer01)
      .Field("timerGo", &Timer::timerGo)
      .Field("countdown", &Timer::countdown)
      .Field("countdownToCountdown", &Timer::countdownToCountdown)
      .Field("PlayerOneMaxHealth", &Timer::PlayerOneMaxHealth)
      .Field("PlayerTwoMaxHealth", &Timer::PlayerTwoMaxHealth)
      .Field("PlayerOneCurrentHealth", &Timer::PlayerOneCurrentHealth)
      .Field("PlayerTwoCurrentHealth", &Timer::PlayerTwoCurrentHealth);
}

}  // namespace duel
