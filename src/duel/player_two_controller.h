#pragma once

#include <array>
#include <string>

#include "duel/arena_cue_relays.h"
#include "duel/fighter_flags.h"
#include "duel/opponent_traits.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace duel {

class PlayerOneController;
class ArenaSelect;
class Timer;

// The computer-controlled fighter of the local duel. Each round it picks a
// taunt and an attack by the stages of the round clock; three traits drawn
// by difficulty shape how: a liar taunts one height and strikes another (and
// betrays itself with a tell), a tricky one changes its mind at 3, a
// susceptible one reads the player's taunt and answers it.
class PlayerTwoController : public platform::Behaviour<PlayerTwoController>,
                            public FighterFlags,
                            public ArenaCueRelays {
 public:
  static constexpr const char* kTypeName = "PlayerTwoController";

  PlayerTwoController();

  void Start() override;
  void Update() override;

  // The nine combinations: one taunt and one attack each.
  void TauntHighAttackHigh() { SetCombination(Height::kHigh, Height::kHigh); }
  void TauntMidAttackMid() { SetCombination(Height::kMid, Height::kMid); }
  void TauntLowAttackLow() { SetCombination(Height::kLow, Height::kLow); }
  void TauntHighAttackLow() { SetCombination(Height::kHigh, Height::kLow); }
  void TauntMidAttackHigh() { SetCombination(Height::kMid, Height::kHigh); }
  void TauntLowAttackMid() { SetCombination(Height::kLow, Height::kMid); }
  void LastRoundHighDraw() { SetCombination(Height::kHigh, Height::kMid); }
  void LastRoundMidDraw() { SetCombination(Height::kMid, Height::kLow); }
  void LastRoundLowDraw() { SetCombination(Height::kLow, Height::kHigh); }

  void MatchStart();
  void LoadMatchResults();
  void CrowdForWin() {}

  static void Bind(platform::Binder<PlayerTwoController>& b);

  platform::Ref<platform::Animator> anim;
  platform::Ref<Timer> timer;
  platform::Ref<ArenaSelect> arenaSelect;
  platform::Ref<PlayerOneController> playerOne;
  bool timerCode01Done = false, timerCode02Done = false, timerCode03Done = false;
  bool timerCode04Done = false, timerCode05Done = false, timerCode06Done = false;
  // The last resolved exchange was a draw, and its height ("SHIKATSU" only).
  bool lastRoundDraw = false;
  bool lastRoundHighDraw = false, lastRoundMidDraw = false, lastRoundLowDraw = false;
  platform::Ref<platform::GameObject> lieTellHigh, lieTellMid, lieTellLow;
  bool tellBeenTold = false;
  bool liar = false, tricky = false, susceptible = false;
  std::array<bool, 4> trueorfalse;
  std::array<std::string, 3> liarAttacks;
  std::array<std::string, 3> nonLiarAttacks;

 protected:
  void RestartClock() override;
  void RefreshOpponentMarkers() override;
  platform::Component& CueOwner() override { return *this; }
  const ArenaChoice* ChosenArena() const override;

 private:
  bool Apply(TraitRule rule, bool current);
  void ApplyTraits(const TraitRules& rules);
  void ScheduleCombination();
  void AnswerLastDraw();
  void ShowTell();
  bool ShikatsuTellDue(const Timer& t) const;
  void AnswerPlayersTaunt();
};

}  // namespace duel
