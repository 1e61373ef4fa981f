#include "driver/bot/bot_matches.h"

#include <string_view>

#include "core/game_manager.h"
#include "driver/bot/player_bot.h"
#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"

namespace driver::bot {
namespace {

// A match lasts a few rounds of about ten seconds; far longer is a fault.
constexpr float kMatchLimitSeconds = 600;

void StartRun(platform::Engine& engine, int difficulty) {
  if (!core::GameManager::_instance.get(engine)) engine.LoadSceneNow("DifficultySelect");
  auto& gm = *core::GameManager::_instance.get(engine);
  core::SetDifficultyFromCode(gm, difficulty);
  core::SetCharacterFromCode(gm, 1);
  gm.wins = 0;
  gm.bossFight = false;
  auto& s = engine.settings();
  for (const char* key : {"resumeP1Health", "resumeP2Health", "resumeP2Character", "resumeWins"}) s.SetInt(key, 0);
  engine.LoadSceneNow("Arena");
}

// Plays frames until `scene` is current; false (and the tally marked stuck)
// once the match has run past its limit.
bool PlayUntilScene(platform::Engine& engine, PlayerBot& bot, std::string_view scene, float dt, float& elapsed,
                    MatchTally& tally) {
  while (engine.CurrentSceneName() != scene) {
    bot.BeforeFrame(engine);
    engine.Frame(dt);
    ++tally.frames;
    elapsed += dt;
    if (elapsed > kMatchLimitSeconds) {
      tally.stuck = true;
      return false;
    }
  }
  return true;
}

}  // namespace

MatchTally PlayBotMatches(platform::Engine& engine, int difficulty, int matches, float dt, int streakCap) {
  MatchTally tally;
  PlayerBot bot;
  const bool streak = difficulty == 4;
  StartRun(engine, difficulty);
  while (tally.matches < matches) {
    float elapsed = 0;
    if (!PlayUntilScene(engine, bot, "MatchResults", dt, elapsed, tally)) return tally;
    // The result screen's first frame settles the run and grants its rewards.
    bot.BeforeFrame(engine);
    engine.Frame(dt);
    ++tally.frames;
    auto& gm = *core::GameManager::_instance.get(engine);
    ++tally.matches;
    tally.won += gm.win;
    const bool runOver = !gm.win || (!streak && gm.wins >= 3) || (streak && gm.wins >= streakCap);
    if (runOver) {
      if (streak) tally.streaks.push_back(gm.wins);
      if (!streak && gm.win) ++tally.runsCompleted;
      StartRun(engine, difficulty);
      continue;
    }
    // The bot taps next; the arena follows after the transition.
    if (!PlayUntilScene(engine, bot, "Arena", dt, elapsed, tally)) return tally;
  }
  return tally;
}

}  // namespace driver::bot
