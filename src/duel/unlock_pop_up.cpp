/*
 * Grants rewards once, on start, when the game manager reports a won run of more than two wins.
 * Each table row ties a difficulty to the character and the next difficulty it unlocks. Both
 * unlocks are set in the game manager for the current session and in the settings as 1.
 */
#include "duel/unlock_pop_up.h"

#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "core/sound_cue_relays.h"
#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"

namespace duel {
namespace {

using core::GameManager;

struct Reward {
  bool GameManager::*difficulty;  // the run's difficulty flag
  bool GameManager::*character;   // the reward character's unlock (also the "still locked" test)
  const char* characterKey;
  bool GameManager::*nextDifficulty;
  const char* difficultyKey;
};

// Tested in this order: the hardest completed run first.
constexpr Reward kRewards[] = {
    {&GameManager::hard, &GameManager::nagatomoUnlocked, "nagatomoUnlocked", &GameManager::lifeOrDeathUnlocked,
     "lifeOrDeathUnlocked"},
    {&GameManager::medium, &GameManager::maiUnlocked, "maiUnlocked", &GameManager::tenthDanUnlocked,
     "tenthDanUnlocked"},
    {&GameManager::easy, &GameManager::ibaraUnlocked, "ibaraUnlocked", &GameManager::fifthDanUnlocked,
     "fifthDanUnlocked"},
};

}  // namespace

void UnlockPopUp::Start() {
  auto* gm = GameManager::_instance.get(engine());
  if (!gm) return;
  auto& settings = engine().settings();
  for (const Reward& r : kRewards) {
    // The character's own flag guards the whole row: once it is unlocked, neither reward is
    // granted again and no pop-up appears. A run with 2 wins earns nothing, one with 3 qualifies.
    if (!gm->win || gm->wins <= 2 || !(gm->*r.difficulty) || gm->*r.character) continue;
    gm->*r.nextDifficulty = true;
    settings.SetInt(r.difficultyKey, 1);
    gm->*r.character = true;
    settings.SetInt(r.characterKey, 1);
    core::PlayRandomCue(engine(), core::Cue::kSwoosh);
    core::SetActiveAll({unlockCharacter.get(), unlockDifficulty.get()}, true);
  }
}

}  // namespace duel
