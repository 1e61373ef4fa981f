/*
 * Turns the outcome of the match just played into one of three screens and carries the player on
 * from there. Start reads the game-state record, where a win has already been counted, sets the
 * texts and buttons to match and writes the resume keys. Next, Retry and Exit first settle sound
 * and run state, then go through Leave, which hides the menu and hands the transition the name of
 * a load operation. Those names are plain strings, so they have to match the ones registered in
 * Bind.
 */
#include "duel/match_results_menu.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "platform/engine/engine.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text_label.h"

namespace duel {

// Both health keys are zeroed whatever the outcome, since the match they belonged to is over; the
// win count is kept just for a resumable run.
void MatchResultsMenu::WriteResumeKeys(bool resumable, int wins) {
  auto& s = engine().settings();
  s.SetInt("resumeMatch", resumable ? 1 : 0);
  s.SetInt("resumeWins", resumable ? wins : 0);
  s.SetInt("resumeP1Health", 0);
  s.SetInt("resumeP2Health", 0);
}

void MatchResultsMenu::Start() {
  // The next match chooses a new opponent.
  engine().settings().SetInt("resumeP2Character", 0);
  auto* gm = core::GameManager::_instance.get(engine());
  if (!gm) return;
  const bool threeMatchRun = gm->easy || gm->medium || gm->hard;
  const bool shikatsu = core::IsShikatsuRun(engine());
  // In a three-match run the first win arrives here as wins 1 and the second as 2, so the run goes
  // on; a third falls through to the last branch. A "SHIKATSU" streak has no such limit.
  if (gm->win && (shikatsu || (threeMatchRun && gm->wins <= 2))) {
    core::SetActiveAll({winText.get(), nextButton.get()}, true);
    core::SetActiveAll({retryButton.get(), loseText.get()}, false);
    WriteResumeKeys(true, gm->wins);
  } else if (!gm->win) {
    core::SetActiveAll({winText.get(), nextButton.get()}, false);
    core::SetActiveAll({retryButton.get(), loseText.get()}, true);
    WriteResumeKeys(false, 0);
  } else if (threeMatchRun && gm->wins >= 3) {
    core::SetActiveAll({winText.get()}, true);
    core::SetActiveAll({nextButton.get(), retryButton.get(), loseText.get()}, false);
    WriteResumeKeys(false, 0);
  }
  // A won match with no difficulty fits no state: only the exit button is left.
  if (!threeMatchRun && !shikatsu) return;
  if (auto* t = difficultyText.get()) t->text = gm->selectedDifficulty;
  // Two wins read " 2 / 3" in a three-match run and " 2" in a streak.
  if (auto* t = winsText.get()) t->text = " " + std::to_string(gm->wins) + (shikatsu ? "" : " / 3");
}

void MatchResultsMenu::Leave(const char* loadOp) {
  core::SetActiveAll({unlockCharacter.get(), unlockDifficulty.get(), nextButton.get(), retryButton.get(),
                      exitButton.get(), difficultyReadout.get(), winLoseReadout.get()},
                     false);
  core::PlayScreenTransition(*this, screenSwipe.get(), loadOp, loadTime);
}

void MatchResultsMenu::Next() {
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopCrowdSources();
  Leave("LoadArenaScene");
}

void MatchResultsMenu::Retry() {
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopCrowdSources();
  auto* gm = core::GameManager::_instance.get(engine());
  if (gm) {
    // The difficulty fields stay as they are, so a three-match run starts again at the same level
    // from zero wins.
    gm->wins = 0;
    gm->bossFight = false;
  }
  // A "SHIKATSU" streak ends on the board; the other runs start over.
  Leave(core::IsShikatsuRun(engine()) ? "LoadLeaderboardScene" : "LoadArenaScene");
}

void MatchResultsMenu::Exit() {
  if (auto* audio = core::AudioManager::instance.get(engine())) {
    audio->StopCrowdSources();
    // Next and Retry leave the ambience alone; here the player is leaving the arena for the main
    // menu.
    audio->StopAmbienceSources();
  }
  if (auto* gm = core::GameManager::_instance.get(engine())) gm->ClearRun();
  Leave("LoadMainMenu");
}

void MatchResultsMenu::LoadArenaScene() { engine().LoadScene(arenaScene); }
void MatchResultsMenu::LoadMainMenu() { engine().LoadScene(mainMenuScene); }
void MatchResultsMenu::LoadLeaderboardScene() { engine().LoadScene(leaderboardScene); }

void MatchResultsMenu::Bind(platform::Binder<MatchResultsMenu>& b) {
  b.Op("Next", &MatchResultsMenu::Next)
      .Op("Retry", &MatchResultsMenu::Retry)
      .Op("Exit", &MatchResultsMenu::Exit)
      .Op("LoadArenaScene", &MatchResultsMenu::LoadArenaScene)
      .Op("LoadMainMenu", &MatchResultsMenu::LoadMainMenu)
      .Op("LoadLeaderboardScene", &MatchResultsMenu::LoadLeaderboardScene);
  b.Field("arenaScene", &MatchResultsMenu::arenaScene)
      .Field("mainMenuScene", &MatchResultsMenu::mainMenuScene)
      .Field("leaderboardScene", &MatchResultsMenu::leaderboardScene)
      .Field("loadTime", &MatchResultsMenu::loadTime);
}

}  // namespace duel
