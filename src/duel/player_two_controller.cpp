/*
 * Plays the computer opponent by turning its three traits into a taunt and an attack as the round
 * clock advances. During the lead-in Update clears the once-per-round marks and redraws the
 * traits; later clock flags trigger a first choice, a tell for liars and a second look for tricky
 * fighters. A susceptible one copies no table entry but keeps answering the player's current
 * taunt. The traits, the marks and the inherited flags are the shared state, and the order of the
 * steps within Update matters.
 */
#include "duel/player_two_controller.h"

#include "core/game_manager.h"
#include "duel/arena_select.h"
#include "duel/player_one_controller.h"
#include "duel/timer.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace duel {

namespace {

// Its clash is the clash cue alone; a hit brings the crowd, a vibration and the shake.
constexpr core::CueExtras kNoExtras{};
constexpr core::CueExtras kHitExtras{core::CueExtras::Crowd::kCrowdArenaOnly, true, true};

// A missing record counts as no wins, which gives the earliest tell.
int Wins(const platform::Engine& engine) {
  const auto* gm = core::GameManager::_instance.get(engine);
  return gm ? gm->wins : 0;
}

}  // namespace

// The table's order belongs to the ranges in RangeOf, and reordering it would change the odds.
// Each liar entry strikes at the honest answer to its own taunt: a high taunt invites mid, and low
// beats mid, hence "TauntHighAttackLow".
PlayerTwoController::PlayerTwoController()
    : FighterFlags(Options{.hasIntro = true, .resetAttacksRestartsClock = true}),
      ArenaCueRelays(core::RelayProfile{core::Floor::kHard, kNoExtras, kHitExtras}),
      trueorfalse{true, false, true, false},
      liarAttacks{"TauntHighAttackLow", "TauntMidAttackHigh", "TauntLowAttackMid"},
      nonLiarAttacks{"TauntHighAttackHigh", "TauntMidAttackMid", "TauntLowAttackLow"} {
  introAnimation = true;
}

bool PlayerTwoController::Apply(TraitRule rule, bool current) {
  switch (rule) {
    case TraitRule::kFalse:
      return false;
    case TraitRule::kTrue:
      return true;
    case TraitRule::kKeep:
      return current;
    default: {
      const DrawRange r = RangeOf(rule);
      // A kTwoInThree rule draws an index from 0 to 2 and so reads true, false or true.
      return trueorfalse[static_cast<std::size_t>(engine().random().Range(r.first, r.last))];
    }
  }
}

void PlayerTwoController::ApplyTraits(const TraitRules& rules) {
  liar = Apply(rules.liar, liar);
  tricky = Apply(rules.tricky, tricky);
  susceptible = Apply(rules.susceptible, susceptible);
}

void PlayerTwoController::Start() {
  playerOne = engine().FindFirst<PlayerOneController>();
  UpdateHealthUI();
  ApplyTraits(InitialTraits(CurrentDifficulty(engine()), BossFight(engine())));
  midTaunt = true;
  midAttackSelected = true;
  for (auto* tell : {lieTellHigh.get(), lieTellMid.get(), lieTellLow.get()}) {
    if (tell) tell->SetActive(false);
  }
}

void PlayerTwoController::Update() {
  // Looks again on later frames if Start found no player, since a susceptible opponent has nothing
  // to answer without one.
  if (!playerOne) playerOne = engine().FindFirst<PlayerOneController>();
  PushAnimParams(anim.get());
  const Timer* t = timer.get();
  if (!t) return;
  const Difficulty difficulty = CurrentDifficulty(engine());
  const bool shikatsu = difficulty == Difficulty::kShikatsu;

  // The lead-in redraws every frame, so its last frame's draw stands for the round.
  if (t->timer00) {
    // Clearing these marks is what lets the tell and the scheduled choices happen again in the new
    // round.
    tellBeenTold = false;
    timerCode01Done = timerCode02Done = timerCode03Done = false;
    timerCode04Done = timerCode05Done = timerCode06Done = false;
    ApplyTraits(RoundTraits(difficulty, BossFight(engine())));
  }
  if (t->timer05) {
    // After a drawn last round the recorded draw heights decide, and the random choices below are
    // skipped. A susceptible opponent makes no choice here either; it waits for the player's
    // taunt.
    if (lastRoundDraw) AnswerLastDraw();
    if (!susceptible && !lastRoundDraw && !timerCode01Done) {
      ScheduleCombination();
      timerCode01Done = true;
    }
  }
  if (!tellBeenTold && t->timer04 && liar && !shikatsu) ShowTell();
  if (t->timer03 && susceptible && !timerCode05Done && !lastRoundDraw) {
    // Half of the susceptible opponents lose the trait here. This has to come before the second
    // look, which tests the new value, and the mark keeps the draw from being repeated on each
    // frame.
    susceptible = Apply(TraitRule::kOneInTwo, susceptible);
    timerCode05Done = true;
  }
  // The second look; one that just lost its susceptibility takes it at once.
  if (t->timer03 && !susceptible && !lastRoundDraw && tricky && !timerCode02Done) {
    ScheduleCombination();
    timerCode02Done = true;
  }
  if (!tellBeenTold && liar && shikatsu && ShikatsuTellDue(*t)) ShowTell();
  // Runs on each frame while the trait lasts, so the opponent follows a player who changes taunt.
  if (susceptible) AnswerPlayersTaunt();
}

bool PlayerTwoController::ShikatsuTellDue(const Timer& t) const {
  // The longer the player's streak, the later the tell.
  const int w = Wins(engine());
  // The three bands leave no gap: 3 wins still get the tell at timer04, 5 wait for timer02, and 8
  // for timer01.
  return (t.timer04 && w <= 3) || (t.timer02 && w >= 4 && w <= 7) || (t.timer01 && w >= 8);
}

void PlayerTwoController::ScheduleCombination() {
  const auto& table = liar ? liarAttacks : nonLiarAttacks;
  // Index 1 gives a liar "TauntMidAttackHigh" and an honest opponent "TauntMidAttackMid". The call
  // goes by name, so each table entry needs its registration in Bind.
  Invoke(table[static_cast<std::size_t>(engine().random().Range(0, 2))], 0);
}

void PlayerTwoController::AnswerLastDraw() {
  // In the order high, mid, low: the last one applied stands.
  if (lastRoundHighDraw) LastRoundHighDraw();
  if (lastRoundMidDraw) LastRoundMidDraw();
  if (lastRoundLowDraw) LastRoundLowDraw();
}

void PlayerTwoController::ShowTell() {
  platform::GameObject* tell = highTaunt  ? lieTellHigh.get()
                               : midTaunt ? lieTellMid.get()
                               : lowTaunt ? lieTellLow.get()
                                          : nullptr;
  if (tell) tell->SetActive(true);
  // Marked as told even if no object was shown, so a round makes one attempt at most.
  tellBeenTold = true;
}

void PlayerTwoController::AnswerPlayersTaunt() {
  const PlayerOneController* p1 = playerOne.get();
  if (!p1) return;
  for (Height h : kHeights) {
    if (!p1->Flag(FlagKind::kTaunt, h)) continue;
    // Either way it shows the honest answer; a liar strikes at the player's
    // taunt instead, which beats the lie that taunt would open.
    const Height answer = Answer(h);
    // If the player taunts high, the answer is mid. An honest opponent taunts and attacks mid,
    // which beats high; a liar taunts mid but attacks high, which beats a player who taunted high
    // to strike low.
    SetCombination(answer, liar ? h : answer);
  }
}

void PlayerTwoController::MatchStart() {
  // The win and won flags, the intro flag and the traits are not touched here.
  highAttackSelected = midAttackSelected = lowAttackSelected = false;
  for (Height h : kHeights) {
    for (FlagKind k :
         {FlagKind::kTaunt, FlagKind::kAttack, FlagKind::kDraw, FlagKind::kHit, FlagKind::kHitDie, FlagKind::kDead}) {
      Flag(k, h) = false;
    }
  }
  // Has to follow the loop, which clears all three taunts; the result is the same mid default as
  // in Start.
  midAttackSelected = true;
  midTaunt = true;
}

// Changes no state: the player's fighter records the result, so the same call on this one does not
// count the match twice.
void PlayerTwoController::LoadMatchResults() { engine().Log("P2 LoadMatchResults"); }

const ArenaChoice* PlayerTwoController::ChosenArena() const { return arenaSelect.get(); }

void PlayerTwoController::RestartClock() {
  if (auto* t = timer.get()) t->ResetTimer();
}

void PlayerTwoController::RefreshOpponentMarkers() {
  if (auto* t = timer.get()) {
    // The markers refreshed are the player's: at 1 hit point just the first stays visible.
    ShowHealthMarkers(t->PlayerOneCurrentHealth, t->PlayerOneHP01.get(), t->PlayerOneHP02.get(),
                      t->PlayerOneHP03.get());
  }
}

void PlayerTwoController::Bind(platform::Binder<PlayerTwoController>& b) {
  BindFlags(b);
  BindIntro(b);
  BindRelays(b);
  // These six names are the strings in liarAttacks and nonLiarAttacks; renaming one means changing
  // both places.
  b.Op("TauntHighAttackHigh", &PlayerTwoController::TauntHighAttackHigh)
      .Op("TauntMidAttackMid", &PlayerTwoController::TauntMidAttackMid)
      .Op("TauntLowAttackLow", &PlayerTwoController::TauntLowAttackLow)
      .Op("TauntHighAttackLow", &PlayerTwoController::TauntHighAttackLow)
      .Op("TauntMidAttackHigh", &PlayerTwoController::TauntMidAttackHigh)
      .Op("TauntLowAttackMid", &PlayerTwoController::TauntLowAttackMid)
      .Op("LastRoundHighDraw", &PlayerTwoController::LastRoundHighDraw)
      .Op("LastRoundMidDraw", &PlayerTwoController::LastRoundMidDraw)
      .Op("LastRoundLowDraw", &PlayerTwoController::LastRoundLowDraw)
      .Op("MatchStart", &PlayerTwoController::MatchStart)
      .Op("LoadMatchResults", &PlayerTwoController::LoadMatchResults)
      .Op("CrowdForWin", &PlayerTwoController::CrowdForWin);
  b.Field("lastRoundDraw", &PlayerTwoController::lastRoundDraw)
      .Field("lastRoundHighDraw", &PlayerTwoController::lastRoundHighDraw)
      .Field("lastRoundMidDraw", &PlayerTwoController::lastRoundMidDraw)
      .Field("lastRoundLowDraw", &PlayerTwoController::lastRoundLowDraw)
      .Field("tellBeenTold", &PlayerTwoController::tellBeenTold)
      .Field("liar", &PlayerTwoController::liar)
      .Field("tricky", &PlayerTwoController::tricky)
      .Field("susceptible", &PlayerTwoController::susceptible)
      .Field("timerCode01Done", &PlayerTwoController::timerCode01Done)
      .Field("timerCode02Done", &PlayerTwoController::timerCode02Done)
      .Field("timerCode05Done", &PlayerTwoController::timerCode05Done);
}

}  // namespace duel
