#pragma once

namespace platform {
class Engine;
}

namespace duel {

// The local run's difficulty, read from the game-state record's four flags.
enum class Difficulty { kNone, kFirstDan, kFifthDan, kTenthDan, kShikatsu };
Difficulty CurrentDifficulty(const platform::Engine& engine);
bool BossFight(const platform::Engine& engine);

// How one of the computer opponent's traits is set at a given moment: a
// fixed value, left as it was, or drawn from the true/false table.
enum class TraitRule { kFalse, kTrue, kKeep, kOneInTwo, kTwoInThree, kOneInThree };

struct TraitRules {
  TraitRule liar, tricky, susceptible;
};

// The traits on the opponent's first frame...
TraitRules InitialTraits(Difficulty d, bool boss);
// ...and as redrawn on every frame of each round's lead-in.
TraitRules RoundTraits(Difficulty d, bool boss);

// The index range a drawn rule reads the table (true, false, true, false) at.
struct DrawRange {
  int first, last;
};
DrawRange RangeOf(TraitRule rule);

}  // namespace duel
