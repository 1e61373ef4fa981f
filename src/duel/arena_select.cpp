/*
 * Picks an arena when the component starts and shows its objects while hiding those of the others.
 * Start does not switch arenas itself: it invokes one of four operations by name, and each of
 * these ends in Show, which sets the objects and the flags together.
 */
#include "duel/arena_select.h"

#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace duel {

// The order matters: Start draws an index from 1 up to leave out the crowd arena at 0, so a draw
// of 2 gives SelectWoods.
ArenaSelect::ArenaSelect() : levels{"SelectArena", "SelectDojo", "SelectWoods", "SelectDocks"} {}

void ArenaSelect::Start() {
  // Below "SHIKATSU" every match is fought before the crowd; the endless
  // streak wanders between the three quiet arenas.
  if (core::IsShikatsuRun(engine())) {
    Invoke(levels[static_cast<std::size_t>(engine().random().Range(1, 3))], 0);
  } else {
    Invoke("SelectArena", 0);
  }
}

// Writes all four flags on each call, so a later choice clears the earlier one and no two are set
// at once.
void ArenaSelect::Show(Which which) {
  core::SetActiveAll({arena0.get(), arena1.get(), arena2.get()}, which == Which::kCrowd);
  core::SetActiveAll({dojo.get()}, which == Which::kDojo);
  core::SetActiveAll({woods.get()}, which == Which::kWoods);
  core::SetActiveAll({docks.get()}, which == Which::kDocks);
  arenaSelected = which == Which::kCrowd;
  dojoSelected = which == Which::kDojo;
  woodsSelected = which == Which::kWoods;
  docksSelected = which == Which::kDocks;
}

void ArenaSelect::SelectArena() { Show(Which::kCrowd); }
void ArenaSelect::SelectDojo() { Show(Which::kDojo); }
void ArenaSelect::SelectWoods() { Show(Which::kWoods); }
void ArenaSelect::SelectDocks() { Show(Which::kDocks); }

void ArenaSelect::Bind(platform::Binder<ArenaSelect>& b) {
  // These names must match the strings in levels and in Start.
  b.Op("SelectArena", &ArenaSelect::SelectArena)
      .Op("SelectDojo", &ArenaSelect::SelectDojo)
      .Op("SelectWoods", &ArenaSelect::SelectWoods)
      .Op("SelectDocks", &ArenaSelect::SelectDocks);
  b.Field("arenaSelected", &ArenaSelect::arenaSelected)
      .Field("dojoSelected", &ArenaSelect::dojoSelected)
      .Field("woodsSelected", &ArenaSelect::woodsSelected)
      .Field("docksSelected", &ArenaSelect::docksSelected);
}

}  // namespace duel
