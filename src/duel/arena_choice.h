#pragma once

namespace duel {

// Which of the four arenas a match is fought in; at most one is set. The
// local and online arena selectors carry it, the fighters' cues read it.
struct ArenaChoice {
  bool arenaSelected = false, dojoSelected = false, woodsSelected = false, docksSelected = false;
};

}  // namespace duel
