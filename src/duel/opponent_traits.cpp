/*
 * Maps the game-state record to a difficulty and looks up how the computer opponent's traits are
 * set at that level. InitialTraits and RoundTraits return rules in the order liar, tricky,
 * susceptible, not values; the caller applies them. RangeOf turns a chance rule into indices for
 * the caller's true/false table.
 */
#include "duel/opponent_traits.h"

#include "core/game_manager.h"

namespace duel {

Difficulty CurrentDifficulty(const platform::Engine& engine) {
  const auto* gm = core::GameManager::_instance.get(engine);
  // A missing record counts as no difficulty: the traits then start false and are kept that way
  // each round.
  if (!gm) return Difficulty::kNone;
  switch (core::DifficultyCode(*gm)) {
    case 1:
      return Difficulty::kFirstDan;
    case 2:
      return Difficulty::kFifthDan;
    case 3:
      return Difficulty::kTenthDan;
    case 4:
      return Difficulty::kShikatsu;
    default:
      return Difficulty::kNone;
  }
}

bool BossFight(const platform::Engine& engine) {
  const auto* gm = core::GameManager::_instance.get(engine);
  return gm && gm->bossFight;
}

TraitRules InitialTraits(Difficulty d, bool boss) {
  using R = TraitRule;
  switch (d) {
    case Difficulty::kFirstDan:
      return boss ? TraitRules{R::kFalse, R::kTrue, R::kFalse} : TraitRules{R::kFalse, R::kFalse, R::kOneInTwo};
    case Difficulty::kFifthDan:
      return boss ? TraitRules{R::kTrue, R::kTrue, R::kFalse} : TraitRules{R::kTrue, R::kFalse, R::kOneInTwo};
    case Difficulty::kTenthDan:
      return boss ? TraitRules{R::kOneInTwo, R::kTrue, R::kOneInThree}
                  : TraitRules{R::kOneInTwo, R::kFalse, R::kOneInThree};
    case Difficulty::kShikatsu:
      return {R::kOneInTwo, R::kOneInTwo, R::kOneInThree};
    case Difficulty::kNone:
      break;
  }
  return {R::kFalse, R::kFalse, R::kFalse};
}

TraitRules RoundTraits(Difficulty d, bool boss) {
  using R = TraitRule;
  switch (d) {
    // The two lower difficulties keep their liar and tricky for the match.
    case Difficulty::kFirstDan:
    case Difficulty::kFifthDan:
      return {R::kKeep, R::kKeep, boss ? R::kFalse : R::kOneInTwo};
    case Difficulty::kTenthDan:
      return boss ? TraitRules{R::kOneInTwo, R::kTrue, R::kOneInThree}
                  : TraitRules{R::kOneInTwo, R::kTwoInThree, R::kOneInThree};
    case Difficulty::kShikatsu:
      return {R::kTwoInThree, R::kTwoInThree, R::kOneInThree};
    case Difficulty::kNone:
      break;
  }
  return {R::kKeep, R::kKeep, R::kKeep};
}

DrawRange RangeOf(TraitRule rule) {
  switch (rule) {
    case TraitRule::kOneInTwo:
      // Both ends count. In the table true, false, true, false, indices 0 to 1 hold one true in
      // two, 0 to 2 two in three, and 1 to 3 one in three.
      return {0, 1};
    case TraitRule::kTwoInThree:
      return {0, 2};
    case TraitRule::kOneInThree:
      return {1, 3};
    default:
      // The fixed rules and kKeep have no range, so they must be answered before a draw: index 0
      // holds true, which would be wrong for kFalse.
      return {0, 0};
  }
}

}  // namespace duel
