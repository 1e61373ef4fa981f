/*
 * Turns frame time into a round: a lead-in, a countdown published as stage flags, then one
 * resolution that writes the outcome onto both fighters' flags and health. Tick drives this and
 * calls the carrier's RoundResults at zero. Resolve raises resultCode01Done, which keeps Tick from
 * resolving again until ResetTimer clears it.
 */
#include "duel/round_clock.h"

#include "platform/anim/animator.h"

namespace duel {
namespace {

// Same order as the values array in PushStageFlags; names and flags are paired by index.
constexpr const char* kStageParams[7] = {"timer00", "timer05", "timer04", "timer03", "timer02", "timer01", "timerGo"};

}  // namespace

StageFlags StageFor(float c, float p) {
  // At c = 4.5 only timer04 is up; at 4.95 no flag is. timerGo has no lower bound, so it stays up
  // below zero.
  return {5.0f <= c && c < 5.9f, 4.0f <= c && c < 4.9f, 3.0f <= c && c < 3.9f,
          2.0f <= c && c < 2.9f, 1.0f <= c && c < 1.9f, c <= 0.9f && p < 0};
}

void RoundClock::ResetTimer() {
  resultCode01Done = false;
  countdown = 5.9f;
  countdownToCountdown = 3.0f;
}

void RoundClock::UpdatePlayerOneHealth() {
  ShowHealthMarkers(PlayerOneCurrentHealth, PlayerOneHP01.get(), PlayerOneHP02.get(), PlayerOneHP03.get());
}

void RoundClock::UpdatePlayerTwoHealth() {
  ShowHealthMarkers(PlayerTwoCurrentHealth, PlayerTwoHP01.get(), PlayerTwoHP02.get(), PlayerTwoHP03.get());
}

void RoundClock::Tick(float dt) {
  countdownToCountdown -= dt;
  timer00 = countdownToCountdown > 0;
  // The lead-in keeps falling below zero, so this branch stays open until ResetTimer.
  if (countdownToCountdown <= 0) countdown -= dt;
  const StageFlags f = StageFor(countdown, countdownToCountdown);
  timer05 = f.timer05;
  timer04 = f.timer04;
  timer03 = f.timer03;
  timer02 = f.timer02;
  timer01 = f.timer01;
  timerGo = f.timerGo;
  if (countdown <= 0 && !resultCode01Done) RoundResults();
  PushStageFlags();
}

void RoundClock::PushStageFlags() {
  const bool values[7] = {timer00, timer05, timer04, timer03, timer02, timer01, timerGo};
  stageParams_.Push(anim.get(), kStageParams, values);
}

std::span<const RoundClock::Exchange> RoundClock::Resolve(FighterFlags* one, FighterFlags* two) {
  // Set before the null check, so a round with a missing fighter also counts as resolved and is
  // not retried each frame.
  resultCode01Done = true;
  std::size_t taken = 0;
  if (!one || !two) return {};
  for (Height mine : kHeights) {
    for (Height theirs : kHeights) {
      if (!one->Selected(mine) || !two->Selected(theirs)) continue;
      if (mine == theirs) {
        one->Flag(FlagKind::kDraw, mine) = true;
        two->Flag(FlagKind::kDraw, theirs) = true;
        exchanges_[taken++] = {mine, theirs, true, false, 0};
        continue;
      }
      const bool oneWins = Beats(mine, theirs);
      FighterFlags& winner = oneWins ? *one : *two;
      FighterFlags& loser = oneWins ? *two : *one;
      const Height winnerAt = oneWins ? mine : theirs;
      const Height loserAt = oneWins ? theirs : mine;
      int& loserHealth = oneWins ? PlayerTwoCurrentHealth : PlayerOneCurrentHealth;
      loserHealth -= 1;
      // A loss at 2 points leaves 1 and raises hit and attack; at 1 it leaves 0 and raises the
      // death and win flags instead.
      if (loserHealth > 0) {
        loser.Flag(FlagKind::kHit, loserAt) = true;
        winner.Flag(FlagKind::kAttack, winnerAt) = true;
      } else {
        loser.Flag(FlagKind::kHitDie, loserAt) = true;
        loser.Flag(FlagKind::kDead, loserAt) = true;
        winner.Flag(FlagKind::kAttackWin, winnerAt) = true;
        winner.Flag(FlagKind::kAttackWon, winnerAt) = true;
      }
      exchanges_[taken++] = {mine, theirs, false, !oneWins, loserHealth};
    }
  }
  return {exchanges_.data(), taken};
}

}  // namespace duel
