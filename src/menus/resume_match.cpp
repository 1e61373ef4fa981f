/*
 * Carries out the two answers to the resume prompt: one copies stored values into the GameManager,
 * the other zeroes stored keys.
 */
#include "menus/resume_match.h"

#include "core/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"

namespace menus {

void RestoreUnfinishedMatch(platform::Engine& engine) {
  auto* gm = core::GameManager::_instance.get(engine);
  if (!gm) return;
  const auto& s = engine.settings();
  // The win count is taken without a range check, unlike the two codes below.
  gm->wins = s.GetInt("resumeWins");
  if (const int character = s.GetInt("resumeP1Character"); character >= 1 && character <= 5) {
    core::SetCharacterFromCode(*gm, character);
  }
  if (const int difficulty = s.GetInt("resumeDifficulty"); difficulty >= 1 && difficulty <= 4) {
    core::SetDifficultyFromCode(*gm, difficulty);
  }
}

void DiscardUnfinishedMatch(platform::Engine& engine) {
  auto& s = engine.settings();
  // The character and difficulty keys keep their values; "resumeMatch" at 0 is what stops
  // ModeSelect from prompting.
  for (const char* key : {"resumeMatch", "resumeWins", "resumeP1Health", "resumeP2Health"}) s.SetInt(key, 0);
}

}  // namespace menus
