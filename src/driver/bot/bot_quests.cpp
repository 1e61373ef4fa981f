/*
 * Loads the quest scene afresh and runs it frame by frame until an ending, keeping a tally. Each
 * pass reads the quest's progress, then lets the bot act, then runs the frame, so the goal is
 * noticed before another frame is played.
 */
#include "driver/bot/bot_quests.h"

#include <algorithm>

#include "driver/bot/player_bot.h"
#include "platform/engine/engine.h"
#include "quest/map/node.h"
#include "quest/progress/quest_mode_manager.h"

namespace driver::bot {

QuestTally PlayBotQuest(platform::Engine& engine, int goalMap, float limitSeconds) {
  QuestTally tally;
  PlayerBot bot;
  engine.LoadSceneNow("Quest");
  const float dt = 1.0f / 60;
  const long limit = static_cast<long>(limitSeconds / dt);
  const quest::Node* counted = nullptr;
  while (tally.frames < limit) {
    if (engine.CurrentSceneName() != "Quest") {
      tally.defeated = true;
      return tally;
    }
    const auto* manager = quest::QuestModeManager::instance.get(engine);
    if (manager) {
      tally.battlesWon = std::max(tally.battlesWon, manager->questOpponentsDefeated);
      tally.mapReached = manager->currentMap;
      if (manager->currentMap >= goalMap) return tally;
      // A node counts once, when it completes.
      const quest::Node* node = manager->currentNode.get();
      // A node that stays completed for 200 frames adds one, not 200, because `counted` remembers
      // it.
      if (node && node->completed && node != counted) {
        ++tally.nodesDone;
        counted = node;
      }
      // Should the same node become incomplete again, forgetting it lets its next completion
      // count.
      if (node && !node->completed && node == counted) counted = nullptr;
    }
    bot.BeforeFrame(engine);
    engine.Frame(dt);
    ++tally.frames;
  }
  tally.stuck = true;
  return tally;
}

}  // namespace driver::bot
