#include "ads/connect_menu_banner_ads.h"

#include "core/audio_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace ads {
namespace {

void PauseMenuMusic(const platform::Engine& engine) {
  if (auto* audio = core::AudioManager::instance.get(engine)) {
    if (auto* music = audio->mainMenuMusic.get()) music->Pause();
  }
}

void PlayMenuMusic(const platform::Engine& engine) {
  if (auto* audio = core::AudioManager::instance.get(engine)) {
    if (auto* music = audio->mainMenuMusic.get()) music->Play();
  }
}

}  // namespace

void ConnectMenu_BannerAds::Awake() {
  auto* service = Service();
  if (service && service->IsInitialized()) {
    LoadBannerAd();
  } else {
    InitializeAds();
  }
}

void ConnectMenu_BannerAds::LoadBannerAd() {
  Log("LoadBannerAd");
  auto* service = Service();
  if (!service) {
    OnBannerError("no advertising service");
    return;
  }
  service->SetBannerPosition(platform::BannerPosition::kTopCenter);
  // The menu may be left before the banner arrives.
  platform::Ref<ConnectMenu_BannerAds> self = this;
  service->LoadBanner(
      BannerPlacement(),
      [self] {
        if (auto* me = self.get()) me->OnBannerLoaded();
      },
      [self](const std::string& message) {
        if (auto* me = self.get()) me->OnBannerError(message);
      });
}

void ConnectMenu_BannerAds::OnBannerLoaded() {
  Log("BannerAdLoaded");
  Log("ShowAdBanner");
  if (auto* service = Service()) service->ShowBanner(BannerPlacement());
}

void ConnectMenu_BannerAds::OnBannerError(const std::string& message) { Log("BannerLoadError: " + message); }

void ConnectMenu_BannerAds::HideBannerAd() {
  if (auto* service = Service()) service->HideBanner();
}

void ConnectMenu_BannerAds::ShowStarted() {
  engine().SetTimeScale(0);
  PauseMenuMusic(engine());
}

void ConnectMenu_BannerAds::ShowCompleted() {
  engine().SetTimeScale(1);
  PlayMenuMusic(engine());
}

void ConnectMenu_BannerAds::ShowFailed(bool afterStart) {
  if (afterStart) ShowCompleted();
}

}  // namespace ads
