/*
 * Handles the main menu's buttons in a common pattern: hide what was on show, then start a swipe
 * that names a Load operation, which in turn opens its scene. The stored ShownRules key decides
 * whether Play goes straight on or stops at the rules pop-up. The resume handlers also restore or
 * discard the unfinished match before their swipe starts.
 */
#include "menus/main_menu.h"

#include "core/audio_manager.h"
#include "core/screen_transition.h"
#include "menus/resume_match.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"

namespace menus {

void MainMenu::Start() {
  // The dojo is reached from the More menu.
  core::SetActiveAll({dojoButton.get()}, false);
  // Activated explicitly, so these two show whatever state the scene was saved in.
  core::SetActiveAll({playButton.get(), mainMenuCharacter.get()}, true);
}

void MainMenu::HideMainButtons() {
  // The character is not in this list, so it stays visible behind the pop-up and during the swipe.
  core::SetActiveAll({dojoButton.get(), playButton.get(), moreButton.get(), resumeMatchUI.get()}, false);
}

void MainMenu::SwipeTo(const char* loadOp) { core::PlayScreenTransition(*this, screenSwipe.get(), loadOp, loadTime); }

void MainMenu::Load(const std::string& scene) { engine().LoadScene(scene); }

void MainMenu::Play() {
  auto& s = engine().settings();
  // Only the key's presence counts, not its value. It is read before the write below, so the first
  // Play sees false and opens the pop-up, and the next one sees true and swipes.
  const bool shownRules = s.HasKey("ShownRules");
  HideMainButtons();
  if (shownRules) {
    SwipeTo("LoadModeSelectScene");
    return;
  }
  // Written as it opens, so the pop-up comes once per installation even if
  // the game is closed on it.
  core::SetActiveAll({rulesPopUp.get()}, true);
  s.SetInt("ShownRules", 1);
}

void MainMenu::RulesButton() {
  core::SetActiveAll({rulesPopUp.get()}, false);
  // The music stops before the swipe here, so the transition runs without it. Without an audio
  // manager the step is skipped.
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopMainMenuMusic();
  SwipeTo("LoadRulesScene");
}

// Turns the page inside the open pop-up; no scene change follows until RulesPlayButtonTwo.
void MainMenu::RulesPlayButtonOne() {
  core::SetActiveAll({rulesPageOne.get()}, false);
  core::SetActiveAll({rulesPageTwo.get()}, true);
}

void MainMenu::RulesPlayButtonTwo() {
  // Hiding the pop-up covers both pages. From here the path is the one Play takes once the rules
  // have been shown.
  core::SetActiveAll({rulesPopUp.get()}, false);
  SwipeTo("LoadModeSelectScene");
}

void MainMenu::PlayDojo() {
  HideMainButtons();
  SwipeTo("LoadDojoScene");
}

void MainMenu::More() {
  HideMainButtons();
  SwipeTo("LoadMoreMenuScene");
}

void MainMenu::ResumeYes() {
  // Done before the swipe, so the restored match is in place by the time the arena scene loads.
  RestoreUnfinishedMatch(engine());
  HideMainButtons();
  core::SetActiveAll({yesButton.get(), noButton.get()}, false);
  SwipeTo("LoadArenaScene");
}

void MainMenu::ResumeNo() {
  HideMainButtons();
  // Dropped before the swipe, so the choice of difficulty starts without the old match.
  DiscardUnfinishedMatch(engine());
  SwipeTo("LoadDifficultyScene");
}

// These operations are the targets of SwipeTo, which knows them by their names in Bind.
void MainMenu::LoadDifficultyScene() { Load(selectDifficultyScene); }
void MainMenu::LoadDojoScene() { Load(dojoScene); }
void MainMenu::LoadRulesScene() { Load(rulesScene); }
void MainMenu::LoadMoreMenuScene() { Load(moreMenuScene); }
void MainMenu::LoadArenaScene() { Load(play_attempt02); }
void MainMenu::LoadModeSelectScene() { Load(modeSelectScene); }

void MainMenu::PlayMainMenuMusic() {
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->PlayMainMenuMusic();
}

void MainMenu::Bind(platform::Binder<MainMenu>& b) {
  b.Op("Play", &MainMenu::Play)
      .Op("RulesButton", &MainMenu::RulesButton)
      .Op("RulesPlayButtonOne", &MainMenu::RulesPlayButtonOne)
      .Op("RulesPlayButtonTwo", &MainMenu::RulesPlayButtonTwo)
      .Op("PlayDojo", &MainMenu::PlayDojo)
      .Op("More", &MainMenu::More)
      .Op("ResumeYes", &MainMenu::ResumeYes)
      .Op("ResumeNo", &MainMenu::ResumeNo)
      .Op("LoadDifficultyScene", &MainMenu::LoadDifficultyScene)
      .Op("LoadDojoScene", &MainMenu::LoadDojoScene)
      .Op("LoadRulesScene", &MainMenu::LoadRulesScene)
      .Op("LoadMoreMenuScene", &MainMenu::LoadMoreMenuScene)
      .Op("LoadArenaScene", &MainMenu::LoadArenaScene)
      .Op("LoadModeSelectScene", &MainMenu::LoadModeSelectScene)
      .Op("PlayMainMenuMusic", &MainMenu::PlayMainMenuMusic)
      .Field("selectDifficultyScene", &MainMenu::selectDifficultyScene)
      .Field("dojoScene", &MainMenu::dojoScene)
      .Field("moreMenuScene", &MainMenu::moreMenuScene)
      .Field("rulesScene", &MainMenu::rulesScene)
      .Field("play_attempt02", &MainMenu::play_attempt02)
      .Field("modeSelectScene", &MainMenu::modeSelectScene)
      .Field("loadTime", &MainMenu::loadTime);
  // Adds the operations inherited from SoundCueRelays to the menu's own.
  BindRelays(b);
}

}  // namespace menus
