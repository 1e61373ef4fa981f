#include "menus/mode_select.h"

#include "ads/mode_select_ads_initializer.h"
#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/screen_transition.h"
#include "menus/backend_login.h"
#include "menus/resume_match.h"
#include "platform/backend/backend_service.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text_input.h"

namespace menus {
namespace {

constexpr int kQuestScene = 24;

}  // namespace

void ModeSelect::Start() {
  if (activateSetting.empty()) return;
  const int r = engine().random().Range(0, static_cast<int>(activateSetting.size()) - 1);
  Call(activateSetting[static_cast<std::size_t>(r)]);
}

void ModeSelect::ActivateHarbor() { core::SetActiveAll({harbor.get()}, true); }
void ModeSelect::ActivateForrest() { core::SetActiveAll({forrest.get()}, true); }
void ModeSelect::ActivateDojo() { core::SetActiveAll({dojo.get()}, true); }

void ModeSelect::SwipeTo(const char* loadOp) { core::PlayScreenTransition(*this, screenSwipe.get(), loadOp, loadTime); }

void ModeSelect::OnlineButtonWithAds() {
  auto* gm = core::GameManager::_instance.get();
  auto* placement = ads.get();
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
  core::SetActiveAll({buttonsPanel.get(), menuCharacter.get(), loadingScreen.get()}, false);
  SwipeTo("LoadOnlineCharacterSelectScene");
}

void ModeSelect::LocalButton() {
  const int resume = engine().settings().GetInt("resumeMatch");
  core::SetActiveAll({buttonsPanel.get()}, false);
  if (resume == 1) {
    core::SetActiveAll({menuCharacter.get()}, false);
    core::SetActiveAll({resumeMatchPanel.get()}, true);
    return;
  }
  core::SetActiveAll({resumeMatchPanel.get(), menuCharacter.get()}, false);
  SwipeTo("LoadLocalScene");
}

void ModeSelect::QuestButton() { CheckNetworkStatus(); }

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

void ModeSelect::Login() {
  auto* backend = engine().Get<platform::BackendService>();
  if (!backend) {
    OnError(platform::BackendError("LoginWithCustomId", 0, "ServiceUnavailable", "no backend service"));
    return;
  }
  // The screen may be left before the answer comes.
  platform::Ref<ModeSelect> self = this;
  backend->LoginWithCustomId(
      ProfileLogin(engine()),
      [self](const platform::LoginResult& result) {
        if (auto* me = self.get()) me->OnLogin(result);
      },
      [self](const platform::BackendError& error) {
        if (auto* me = self.get()) me->OnError(error);
      });
}

void ModeSelect::OnLogin(const platform::LoginResult& result) {
  engine().Log("Successful login/account create!");
  if (!HasDisplayName(result)) {
    core::SetActiveAll({nameWindow.get()}, true);
    return;
  }
  core::SetActiveAll({nameWindow.get()}, false);
  MoveToQuestMode();
}

void ModeSelect::SubmitNameButton() {
  auto* backend = engine().Get<platform::BackendService>();
  if (!backend) {
    OnError(platform::BackendError("UpdateUserTitleDisplayName", 0, "ServiceUnavailable", "no backend service"));
    return;
  }
  const std::string name = nameInput ? nameInput->text : std::string();
  platform::Ref<ModeSelect> self = this;
  backend->UpdateUserTitleDisplayName(
      name,
      [self](const platform::UpdateDisplayNameResult&) {
        auto* me = self.get();
        if (!me) return;
        me->engine().Log("Updated display name!");
        core::SetActiveAll({me->nameWindow.get()}, false);
        me->MoveToQuestMode();
      },
      [self](const platform::BackendError& error) {
        if (auto* me = self.get()) me->OnError(error);
      });
}

void ModeSelect::OnError(const platform::BackendError& error) {
  LogBackendError(engine(), error);
  // A failure never keeps the player out of the quest.
  core::SetActiveAll({nameWindow.get()}, false);
  MoveToQuestMode();
}

void ModeSelect::SendLeaderboard(int score) {
  auto* backend = engine().Get<platform::BackendService>();
  if (!backend) return;
  platform::Ref<ModeSelect> self = this;
  backend->UpdatePlayerStatistics(
      {{"QuestMode_OpponentsDefeated", score}},
      [self](const platform::BackendService::Empty&) {
        if (auto* me = self.get()) me->engine().Log("Successfull leaderboard sent");
      },
      [self](const platform::BackendError& error) {
        if (auto* me = self.get()) me->OnError(error);
      });
}

void ModeSelect::MoveToQuestMode() {
  core::SetActiveAll({buttonsPanel.get(), resumeMatchPanel.get(), menuCharacter.get()}, false);
  SwipeTo("LoadQuestScene");
}

void ModeSelect::LoadQuestScene() {
  if (auto* audio = core::AudioManager::instance.get()) audio->StopMainMenuMusic();
  engine().LoadScene(kQuestScene);
}

void ModeSelect::BackButton() {
  core::SetActiveAll({buttonsPanel.get(), resumeMatchPanel.get()}, false);
  SwipeTo("BackToMainMenu");
}

void ModeSelect::ResumeYes() {
  RestoreUnfinishedMatch(engine());
  core::SetActiveAll({buttonsPanel.get(), resumeMatchPanel.get()}, false);
  SwipeTo("LoadArenaScene");
}

void ModeSelect::ResumeNo() {
  core::SetActiveAll({buttonsPanel.get(), resumeMatchPanel.get()}, false);
  DiscardUnfinishedMatch(engine());
  SwipeTo("LoadLocalScene");
}

void ModeSelect::LoadOnlineCharacterSelectScene() { engine().LoadScene(onlineCharacterSelectScene); }
void ModeSelect::LoadLocalScene() { engine().LoadScene(difficultyScene); }
void ModeSelect::BackToMainMenu() { engine().LoadScene(mainMenuScene); }
void ModeSelect::LoadArenaScene() { engine().LoadScene(arenaScene); }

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
      .Field("onlineCharacterSelectScene", &ModeSelect::onlineCharacterSelectScene)
      .Field("difficultyScene", &ModeSelect::difficultyScene)
      .Field("mainMenuScene", &ModeSelect::mainMenuScene)
      .Field("arenaScene", &ModeSelect::arenaScene)
      .Field("loadTime", &ModeSelect::loadTime);
  BindRelays(b);
}

}  // namespace menus
