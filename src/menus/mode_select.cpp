/*
 * Runs the mode select screen, whose buttons lead to online, local or quest play, or back to the
 * main menu. A choice hides the panels it no longer needs and starts a transition that is given
 * the name of a load operation, which then switches the scene. Online play may pass through an ad
 * first, and local play may stop at the resume prompt. The quest goes through a network check and
 * the backend login, whose replies arrive in the On... methods and end in MoveToQuestMode() unless
 * a name is still needed.
 */
#include "menus/mode_select.h"

#include "ads/mode_select_ads_initializer.h"
#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "menus/resume_match.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text_input.h"

namespace menus {
namespace {

// A position in the scene list, unlike the other scenes here, which are loaded by names held in
// fields. Reordering the list means updating this number.
constexpr int kQuestScene = 24;

}  // namespace

void ModeSelect::Start() {
  BackendClientFlow::Start();  // logs in on request only
  if (activateSetting.empty()) return;
  // The upper bound is the last index: three entries give Range(0, 2). The check above keeps an
  // empty list from producing a bound of -1 and an invalid index.
  const int r = engine().random().Range(0, static_cast<int>(activateSetting.size()) - 1);
  // The entries are operation names such as "ActivateHarbor", so each has to match one registered
  // in Bind.
  Call(activateSetting[static_cast<std::size_t>(r)]);
}

void ModeSelect::ActivateHarbor() { core::SetActiveAll({harbor.get()}, true); }
void ModeSelect::ActivateForrest() { core::SetActiveAll({forrest.get()}, true); }
void ModeSelect::ActivateDojo() { core::SetActiveAll({dojo.get()}, true); }

void ModeSelect::SwipeTo(const char* loadOp) { core::PlayScreenTransition(*this, screenSwipe.get(), loadOp, loadTime); }

void ModeSelect::OnlineButtonWithAds() {
  auto* gm = core::GameManager::_instance.get(engine());
  auto* placement = ads.get();
  // The ad is skipped once adPlayed is set or when no placement is assigned. Without a GameManager
  // the flag can't be read, and an assigned placement is still tried.
  if ((gm && gm->adPlayed) || !placement) {
    OnlineButton();
    return;
  }
  core::SetActiveAll({buttonsPanel.get(), menuCharacter.get()}, false);
  core::SetActiveAll({loadingScreen.get()}, true);
  // The placement shows the ad once loaded and comes back through
  // OnlineButton(), also when there is no ad to show.
  placement->LoadInterstitialAd();
}

void ModeSelect::OnlineButton() {
  // Also hides the loading screen, which OnlineButtonWithAds() may have put up while the ad was
  // loading.
  core::SetActiveAll({buttonsPanel.get(), menuCharacter.get(), loadingScreen.get()}, false);
  SwipeTo("LoadOnlineCharacterSelectScene");
}

void ModeSelect::LocalButton() {
  const int resume = engine().settings().GetInt("resumeMatch");
  core::SetActiveAll({buttonsPanel.get()}, false);
  // Only a stored value of 1 brings up the prompt. The method then returns without a transition,
  // and ResumeYes() or ResumeNo() carries on from there.
  if (resume == 1) {
    core::SetActiveAll({menuCharacter.get()}, false);
    core::SetActiveAll({resumeMatchPanel.get()}, true);
    return;
  }
  core::SetActiveAll({resumeMatchPanel.get(), menuCharacter.get()}, false);
  SwipeTo("LoadLocalScene");
}

void ModeSelect::QuestButton() { CheckNetworkStatus(); }

// Without a connection the login is skipped and the quest opens at once. On either kind of
// connection the move waits for the login's outcome.
void ModeSelect::CheckNetworkStatus() {
  switch (engine().device().InternetReachability()) {
    case platform::Reachability::kNotReachable:
      engine().Log("No internet connection");
      MoveToQuestMode();
      return;
    case platform::Reachability::kCarrierData:
      engine().Log("Connected via mobile data");
      Login();
      return;
    case platform::Reachability::kLocalNetwork:
      engine().Log("Connected via Wi-Fi");
      Login();
      return;
  }
}

const leaderboard::FlowSettings& ModeSelect::Settings() const {
  // Starts from the flow's defaults and changes two of them. With kOnRequest the login waits for
  // CheckNetworkStatus(), so players who choose online or local play don't trigger it.
  static const leaderboard::FlowSettings settings = [] {
    leaderboard::FlowSettings f;
    f.statistic = "QuestMode_OpponentsDefeated";
    f.loginAt = leaderboard::LoginAt::kOnRequest;  // after the network check
    return f;
  }();
  return settings;
}

platform::TextInput* ModeSelect::NameInput() const { return nameInput.get(); }

void ModeSelect::OnLoginReply(bool hasDisplayName) {
  // Without a display name the quest has to wait: the window opens and the move is left to
  // OnNameAccepted() or OnFailure().
  if (!hasDisplayName) {
    core::SetActiveAll({nameWindow.get()}, true);
    return;
  }
  core::SetActiveAll({nameWindow.get()}, false);
  MoveToQuestMode();
}

void ModeSelect::OnNameAccepted() {
  core::SetActiveAll({nameWindow.get()}, false);
  MoveToQuestMode();
}

void ModeSelect::OnFailure() {
  // A refused name leaves the prompt open with the reason, for another try;
  // any other failure goes on to the quest.
  if (progress().lastFailureRefusedName) return;
  // The window may still be open from an earlier reply, and MoveToQuestMode() doesn't hide it.
  core::SetActiveAll({nameWindow.get()}, false);
  MoveToQuestMode();
}

void ModeSelect::MoveToQuestMode() {
  core::SetActiveAll({buttonsPanel.get(), resumeMatchPanel.get(), menuCharacter.get()}, false);
  SwipeTo("LoadQuestScene");
}

void ModeSelect::LoadQuestScene() {
  // Only the quest stops the menu music here; the other load operations leave it alone. The scene
  // still loads when there is no AudioManager.
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopMainMenuMusic();
  engine().LoadScene(kQuestScene);
}

void ModeSelect::BackButton() {
  core::SetActiveAll({buttonsPanel.get(), resumeMatchPanel.get()}, false);
  SwipeTo("BackToMainMenu");
}

void ModeSelect::ResumeYes() {
  // Restored before the transition starts, so the match is in place by the time the arena scene
  // loads.
  RestoreUnfinishedMatch(engine());
  core::SetActiveAll({buttonsPanel.get(), resumeMatchPanel.get()}, false);
  SwipeTo("LoadArenaScene");
}

void ModeSelect::ResumeNo() {
  core::SetActiveAll({buttonsPanel.get(), resumeMatchPanel.get()}, false);
  // The old match has to be dropped before the local scene loads, since this path starts a new
  // one.
  DiscardUnfinishedMatch(engine());
  SwipeTo("LoadLocalScene");
}

void ModeSelect::LoadOnlineCharacterSelectScene() { engine().LoadScene(onlineCharacterSelectScene); }
void ModeSelect::LoadLocalScene() { engine().LoadScene(difficultyScene); }
void ModeSelect::BackToMainMenu() { engine().LoadScene(mainMenuScene); }
void ModeSelect::LoadArenaScene() { engine().LoadScene(arenaScene); }

// Transitions and activateSetting refer to operations by these strings, so renaming one here
// breaks its callers without a compile error.
void ModeSelect::Bind(platform::Binder<ModeSelect>& b) {
  b.Op("ActivateHarbor", &ModeSelect::ActivateHarbor)
      .Op("ActivateForrest", &ModeSelect::ActivateForrest)
      .Op("ActivateDojo", &ModeSelect::ActivateDojo)
      .Op("OnlineButtonWithAds", &ModeSelect::OnlineButtonWithAds)
      .Op("OnlineButton", &ModeSelect::OnlineButton)
      .Op("LocalButton", &ModeSelect::LocalButton)
      .Op("QuestButton", &ModeSelect::QuestButton)
      .Op("CheckNetworkStatus", &ModeSelect::CheckNetworkStatus)
      .Op("SubmitNameButton", &ModeSelect::SubmitNameButton)
      .Op("MoveToQuestMode", &ModeSelect::MoveToQuestMode)
      .Op("LoadQuestScene", &ModeSelect::LoadQuestScene)
      .Op("BackButton", &ModeSelect::BackButton)
      .Op("ResumeYes", &ModeSelect::ResumeYes)
      .Op("ResumeNo", &ModeSelect::ResumeNo)
      .Op("LoadOnlineCharacterSelectScene", &ModeSelect::LoadOnlineCharacterSelectScene)
      .Op("LoadLocalScene", &ModeSelect::LoadLocalScene)
      .Op("BackToMainMenu", &ModeSelect::BackToMainMenu)
      .Op("LoadArenaScene", &ModeSelect::LoadArenaScene)
      .Op("Login", &ModeSelect::Login)
      .Field("onlineCharacterSelectScene", &ModeSelect::onlineCharacterSelectScene)
      .Field("difficultyScene", &ModeSelect::difficultyScene)
      .Field("mainMenuScene", &ModeSelect::mainMenuScene)
      .Field("arenaScene", &ModeSelect::arenaScene)
      .Field("loadTime", &ModeSelect::loadTime);
  BindRelays(b);
}

}  // namespace menus
