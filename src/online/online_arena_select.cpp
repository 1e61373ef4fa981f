/*
 * Settles the arena of an online match. Player one's device draws an operation name in Start, and
 * the operation ends in Choose, which creates the scenery, plays the cue and leaves exactly one of
 * the four flags set. OnStateStream carries those flags to the other device, whose Update polls
 * them every frame and plays the matching cue once.
 */
#include "online/online_arena_select.h"

#include "core/sound_cue_relays.h"
#include "online/online_service.h"
#include "online/online_spawn.h"
#include "platform/engine/game_object.h"

namespace online {

// These strings are run by name, so each must match an operation registered in Bind.
void Online_ArenaSelect::Awake() { levels = {"SelectArena", "SelectDojo", "SelectWoods", "SelectDocks"}; }

void Online_ArenaSelect::Start() {
  // Only one device may draw; two independent draws could settle on different arenas.
  if (!IsPlayerOne(engine())) return;
  // A draw of 2, for example, takes levels[2], "SelectWoods", which calls Choose with kWoods and
  // the woods scenery.
  Invoke(levels[static_cast<std::size_t>(engine().random().Range(0, 3))], 0);
}

void Online_ArenaSelect::Update() {
  // Player one has already heard its cue in Choose, so only the other device polls here, and only
  // until its cue has played.
  if (playedMusic || IsPlayerOne(engine())) return;
  if (arenaSelected)
    PlayArenaSound();
  else if (dojoSelected)
    PlayDojoSound();
  else if (woodsSelected)
    PlayWoodsSound();
  else if (docksSelected)
    PlayDocksSound();
  else
    return;
  // Reached only once a flag was set. Frames before the choice arrives return above, so they don't
  // use up the single cue.
  playedMusic = true;
}

void Online_ArenaSelect::OnStateStream(platform::StateStream& s) {
  // The order is the stream's layout: both devices must run the same sequence, or one arena's flag
  // would be read as another's.
  s.Serialize(arenaSelected);
  s.Serialize(dojoSelected);
  s.Serialize(woodsSelected);
  s.Serialize(docksSelected);
}

void Online_ArenaSelect::Choose(Which which, platform::GameObject* scenery) {
  // The scenery is a networked object, so player one alone creates it; on the other device this
  // call would only play the cue and set the flags.
  if (IsPlayerOne(engine())) SpawnNetworked(engine(), scenery, spawnPoint.get());
  switch (which) {
    case Which::kCrowd:
      PlayArenaSound();
      break;
    case Which::kDojo:
      PlayDojoSound();
      break;
    case Which::kWoods:
      PlayWoodsSound();
      break;
    case Which::kDocks:
      PlayDocksSound();
      break;
  }
  // All four are assigned, not just the chosen one, so a second choice clears the first: woods
  // after dojo leaves dojoSelected false and woodsSelected true.
  arenaSelected = which == Which::kCrowd;
  dojoSelected = which == Which::kDojo;
  woodsSelected = which == Which::kWoods;
  docksSelected = which == Which::kDocks;
}

void Online_ArenaSelect::SelectArena() { Choose(Which::kCrowd, arenaHolder.get()); }
void Online_ArenaSelect::SelectDojo() { Choose(Which::kDojo, dojo.get()); }
void Online_ArenaSelect::SelectWoods() { Choose(Which::kWoods, woods.get()); }
void Online_ArenaSelect::SelectDocks() { Choose(Which::kDocks, docks.get()); }
void Online_ArenaSelect::PlayArenaSound() { core::PlayRandomCuePlain(engine(), core::Cue::kCrowdArena); }
void Online_ArenaSelect::PlayDojoSound() { core::PlayRandomCuePlain(engine(), core::Cue::kDojo); }
void Online_ArenaSelect::PlayWoodsSound() { core::PlayRandomCuePlain(engine(), core::Cue::kWoods); }
void Online_ArenaSelect::PlayDocksSound() { core::PlayRandomCuePlain(engine(), core::Cue::kDocks); }

void Online_ArenaSelect::Bind(platform::Binder<Online_ArenaSelect>& b) {
  b.Op("SelectArena", &Online_ArenaSelect::SelectArena)
      .Op("SelectDojo", &Online_ArenaSelect::SelectDojo)
      .Op("SelectWoods", &Online_ArenaSelect::SelectWoods)
      .Op("SelectDocks", &Online_ArenaSelect::SelectDocks)
      .Op("PlayArenaSound", &Online_ArenaSelect::PlayArenaSound)
      .Op("PlayDojoSound", &Online_ArenaSelect::PlayDojoSound)
      .Op("PlayWoodsSound", &Online_ArenaSelect::PlayWoodsSound)
      .Op("PlayDocksSound", &Online_ArenaSelect::PlayDocksSound);
  b.Field("arenaSelected", &Online_ArenaSelect::arenaSelected)
      .Field("dojoSelected", &Online_ArenaSelect::dojoSelected)
      .Field("woodsSelected", &Online_ArenaSelect::woodsSelected)
      .Field("docksSelected", &Online_ArenaSelect::docksSelected)
      .Field("playedMusic", &Online_ArenaSelect::playedMusic);
}

}  // namespace online
