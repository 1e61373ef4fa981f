/*
 * Runs the More menu: most buttons hide the whole menu and start a transition that is given the
 * name of the operation to run next, either a scene load or the quit. The social button is
 * different, as it opens a web page at once and leaves the menu in place. The backend login
 * decides which of two rank buttons is shown, and the resume prompt either restores the unfinished
 * match or discards it before moving on.
 */
#include "menus/more_menu.h"

#include "core/audio_manager.h"
#include "core/screen_transition.h"
#include "menus/resume_match.h"
#include "menus/web_pages.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"

namespace menus {

const leaderboard::FlowSettings& MoreMenu::Settings() const {
  static const leaderboard::FlowSettings settings;  // first-frame login with the profile; nothing reported
  return settings;
}

// The two rank buttons swap places, so after a reply just one is active: rankButton with a display
// name, fakeRankButton without.
void MoreMenu::OnLoginReply(bool hasDisplayName) {
  core::SetActiveAll({fakeRankButton.get()}, !hasDisplayName);
  core::SetActiveAll({rankButton.get()}, hasDisplayName);
}

void MoreMenu::HideMenuButtons() {
  // Lists both rank buttons, so callers needn't know which one the login reply left active.
  core::SetActiveAll({playButton.get(), dojoButton.get(), fakeRankButton.get(), rankButton.get(), creditsButton.get(),
                      socialButton.get(), exitButton.get(), settingsButton.get()},
                     false);
}

void MoreMenu::SwipeTo(const char* loadOp) { core::PlayScreenTransition(*this, screenSwipe.get(), loadOp, loadTime); }

void MoreMenu::Play() {
  HideMenuButtons();
  // The resume prompt isn't part of HideMenuButtons(), so each path that can leave while it is
  // open hides it separately.
  core::SetActiveAll({resumeMatchUI.get()}, false);
  SwipeTo("LoadModeSelectScene");
}

void MoreMenu::PlayDojo() {
  HideMenuButtons();
  SwipeTo("LoadDojoScene");
}

void MoreMenu::GoToRank() {
  HideMenuButtons();
  SwipeTo("LoadRankScene");
}

void MoreMenu::GoToCredits() {
  HideMenuButtons();
  SwipeTo("LoadCreditsScene");
}

void MoreMenu::GoToSettings() {
  HideMenuButtons();
  SwipeTo("LoadSettingsScene");
}

void MoreMenu::LoadSettingsScene() { engine().LoadScene(settingsScene); }

// Needs no transition or hiding, because no scene is loaded and the player comes back to the same
// menu.
void MoreMenu::GoToSocial() { LoadSocialScene(); }

void MoreMenu::LoadSocialScene() { OpenWebPage(engine(), ChatGroupInviteUrl()); }

void MoreMenu::Exit() {
  HideMenuButtons();
  SwipeTo("QuitGame");
}

void MoreMenu::QuitGame() {
  // Progress is kept before the game goes; the host ends once it sees the request.
  engine().settings().Save();
  engine().device().Quit();
  engine().Log("Game Quit");
}

void MoreMenu::ResumeYes() {
  // The match is restored first, so that it is ready when LoadArenaScene runs after the
  // transition.
  RestoreUnfinishedMatch(engine());
  HideMenuButtons();
  core::SetActiveAll({resumeMatchUI.get()}, false);
  SwipeTo("LoadArenaScene");
}

void MoreMenu::ResumeNo() {
  HideMenuButtons();
  core::SetActiveAll({resumeMatchUI.get()}, false);
  // Discards the old match before the difficulty scene, where a new one is set up.
  DiscardUnfinishedMatch(engine());
  SwipeTo("LoadDifficultyScene");
}

void MoreMenu::LoadDifficultyScene() { engine().LoadScene(selectDifficultyScene); }
// Despite its name, play_attempt02 holds the arena's scene name. It is also bound under that
// string, so a rename has to cover both.
void MoreMenu::LoadArenaScene() { engine().LoadScene(play_attempt02); }
void MoreMenu::LoadDojoScene() { engine().LoadScene(dojoScene); }
void MoreMenu::LoadRankScene() { engine().LoadScene(rankScene); }
void MoreMenu::LoadCreditsScene() { engine().LoadScene(creditsScene); }
void MoreMenu::LoadModeSelectScene() { engine().LoadScene(modeSelectScene); }

void MoreMenu::PlayMainMenuMusic() {
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->PlayMainMenuMusic();
}

void MoreMenu::Bind(platform::Binder<MoreMenu>& b) {
  // SwipeTo() passes these names as plain strings, so a mismatch shows up only at run time.
  b.Op("Play", &MoreMenu::Play)
      .Op("PlayDojo", &MoreMenu::PlayDojo)
      .Op("GoToRank", &MoreMenu::GoToRank)
      .Op("GoToCredits", &MoreMenu::GoToCredits)
      .Op("GoToSettings", &MoreMenu::GoToSettings)
      .Op("LoadSettingsScene", &MoreMenu::LoadSettingsScene)
      .Op("GoToSocial", &MoreMenu::GoToSocial)
      .Op("LoadSocialScene", &MoreMenu::LoadSocialScene)
      .Op("Exit", &MoreMenu::Exit)
      .Op("QuitGame", &MoreMenu::QuitGame)
      .Op("ResumeYes", &MoreMenu::ResumeYes)
      .Op("ResumeNo", &MoreMenu::ResumeNo)
      .Op("LoadDifficultyScene", &MoreMenu::LoadDifficultyScene)
      .Op("LoadArenaScene", &MoreMenu::LoadArenaScene)
      .Op("LoadDojoScene", &MoreMenu::LoadDojoScene)
      .Op("LoadRankScene", &MoreMenu::LoadRankScene)
      .Op("LoadCreditsScene", &MoreMenu::LoadCreditsScene)
      .Op("LoadModeSelectScene", &MoreMenu::LoadModeSelectScene)
      .Op("PlayMainMenuMusic", &MoreMenu::PlayMainMenuMusic)
      .Op("Login", &MoreMenu::Login)
      .Field("selectDifficultyScene", &MoreMenu::selectDifficultyScene)
      .Field("dojoScene", &MoreMenu::dojoScene)
      .Field("rankScene", &MoreMenu::rankScene)
      .Field("creditsScene", &MoreMenu::creditsScene)
      .Field("settingsScene", &MoreMenu::settingsScene)
      .Field("modeSelectScene", &MoreMenu::modeSelectScene)
      .Field("play_attempt02", &MoreMenu::play_attempt02)
      .Field("loadTime", &MoreMenu::loadTime);
  BindRelays(b);
}

}  // namespace menus
