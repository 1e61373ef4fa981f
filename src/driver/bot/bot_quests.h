#pragma once

namespace platform {
class Engine;
}

namespace driver::bot {

struct QuestTally {
  int battlesWon = 0;     // opponents beaten in the run
  int nodesDone = 0;      // nodes completed, rests included
  int mapReached = 1;     // the ordinal of the last map the run stood on
  bool defeated = false;  // the run ended in a lost battle
  bool stuck = false;     // neither defeat nor the goal within the time limit: a fault
  long frames = 0;
};

// Plays one fresh quest with the player bot, from the quest scene, until
// defeat or the first frame on map `goalMap`, at 60 frames a second of game time.
QuestTally PlayBotQuest(platform::Engine& engine, int goalMap = 4, float limitSeconds = 7200);

}  // namespace driver::bot
