/*
 * Brings up the connect menu's banner: Awake() loads it at once if the service is ready, and
 * otherwise initialises first and reaches LoadBannerAd() through InitializationCompleted(). A
 * loaded banner is shown from its callback.
 */
#include "ads/connect_menu_banner_ads.h"

#include "platform/engine/engine.h"
#include "platform/engine/ref.h"

namespace ads {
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
  // The callbacks hold a Ref instead of a plain pointer, and do nothing when it no longer yields
  // the component.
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

void ConnectMenu_BannerAds::ShowStarted() { PauseMenuMusic(); }

void ConnectMenu_BannerAds::ShowCompleted() { PlayMenuMusic(); }

// A show that failed before it started never paused the music, so there is nothing to resume.
void ConnectMenu_BannerAds::ShowFailed(bool afterStart) {
  if (afterStart) PlayMenuMusic();
}

}  // namespace ads
