/*
 * Sets the training dummy's stance on each update from the master's first open objective.
 * Objectives 1 to 3 fix a combination, 4 to 6 make the dummy answer the player's taunt, and after
 * them `susceptible` decides whether it goes on answering. The flags are pushed to the animator
 * before the stance is chosen, so a change made here shows with the next push.
 */
#include "tutorial/tutorial_dummy.h"

#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "tutorial/tutorial_master.h"
#include "tutorial/tutorial_player_one.h"

namespace tutorial {
namespace {

using duel::FlagKind;
using duel::Height;

core::RelayProfile DummyProfile() {
  core::RelayProfile p;
  p.floor = core::Floor::kSoft;
  return p;
}

}  // namespace

TutorialDummy::TutorialDummy()
    : FighterFlags(Options{.hasIntro = false, .resetAttacksRestartsClock = false}), SoundCueRelays(DummyProfile()) {}

void TutorialDummy::Start() {
  playerOne = engine().FindFirst<TutorialPlayerOne>();
  susceptible = false;
  liar = false;
  midTaunt = true;
  midAttackSelected = true;
}

void TutorialDummy::MatchStart() {
  // The reset comes first, so that it cannot undo the mid stance set below.
  ResetBools();
  midAttackSelected = true;
  midTaunt = true;
}

void TutorialDummy::Update() {
  PushAnimParams(anim.get());
  // Tried again while unset, so the dummy also picks up a player that Start did not find.
  if (!playerOne) playerOne = engine().FindFirst<TutorialPlayerOne>();
  TutorialMaster* master = timer.get();
  if (!master) return;

  // The lesson decides the stance: in the attack lessons one the commanded
  // attack beats, in the taunt lessons an honest answer to the player.
  switch (master->FirstOpenObjective()) {
    // Objective 1 commands a high attack, which beats low. These three stances must agree with
    // `dummyAttack` in the master's lesson table, which picks the hit flag to raise.
    case 1:
      SetCombination(Height::kLow, Height::kLow);
      break;
    case 2:
      SetCombination(Height::kHigh, Height::kHigh);
      break;
    case 3:
      SetCombination(Height::kMid, Height::kMid);
      break;
    case 4:
    case 5:
    case 6:
      // Stays true after the sixth objective closes, until the master's ResetTimer draws a new
      // value.
      susceptible = true;
      liar = false;
      break;
    default:
      break;  // sparring: the master redraws `susceptible` every round
  }
  if (susceptible && !liar) AnswerPlayersTaunt();
  // Picks a stance by name once, in the first timer05 window after the lessons in which the dummy
  // is not answering taunts. The names in `nonLiarAttacks` must match operations registered in
  // Bind.
  if (master->LessonsDone() && !susceptible && master->timer05 && !timerCode02Done) {
    Invoke(nonLiarAttacks[static_cast<std::size_t>(engine().random().Range(0, 2))], 0);
    timerCode02Done = true;
  }
}

void TutorialDummy::AnswerPlayersTaunt() {
  const TutorialPlayerOne* p1 = playerOne.get();
  if (!p1) return;
  for (Height h : duel::kHeights) {
    if (p1->Flag(FlagKind::kTaunt, h)) {
      // The same height serves as taunt and attack, which is what makes the answer honest. The
      // first taunt flag found in kHeights order decides; with none raised the stance stays as it
      // was.
      const Height answer = duel::Answer(h);
      SetCombination(answer, answer);
      return;
    }
  }
}

void TutorialDummy::LoadMatchResults() { engine().Log("P2 LoadMatchResults"); }

void TutorialDummy::RefreshOpponentMarkers() {
  if (auto* t = timer.get()) {
    duel::ShowHealthMarkers(t->PlayerOneCurrentHealth, t->PlayerOneHP01.get(), t->PlayerOneHP02.get(),
                            t->PlayerOneHP03.get());
  }
}

void TutorialDummy::Bind(platform::Binder<TutorialDummy>& b) {
  BindFlags(b);
  BindRelays(b);
  b.Op("MatchStart", &TutorialDummy::MatchStart)
      .Op("TauntHighAttackHigh", &TutorialDummy::TauntHighAttackHigh)
      .Op("TauntMidAttackMid", &TutorialDummy::TauntMidAttackMid)
      .Op("TauntLowAttackLow", &TutorialDummy::TauntLowAttackLow)
      .Op("TauntHighAttackLow", &TutorialDummy::TauntHighAttackLow)
      .Op("TauntMidAttackHigh", &TutorialDummy::TauntMidAttackHigh)
      .Op("TauntLowAttackMid", &TutorialDummy::TauntLowAttackMid)
      .Op("LoadMatchResults", &TutorialDummy::LoadMatchResults)
      .Op("CrowdForWin", &TutorialDummy::CrowdForWin);
  b.Field("liar", &TutorialDummy::liar)
      .Field("susceptible", &TutorialDummy::susceptible)
      .Field("timerCode02Done", &TutorialDummy::timerCode02Done);
}

}  // namespace tutorial
