#pragma once

#include <string>

#include "ads/ad_placement.h"
#include "platform/engine/component.h"

namespace ads {

// The connect menu's banner at the top centre of the screen. It initialises
// the service only when no screen has done so yet in this run.
class ConnectMenu_BannerAds : public platform::Behaviour<ConnectMenu_BannerAds>, public AdPlacement {
 public:
  static constexpr const char* kTypeName = "ConnectMenu_BannerAds";

  ConnectMenu_BannerAds() : AdPlacement(false) {}

  void Awake() override;

  void LoadBannerAd();
  void OnBannerLoaded();
  void OnBannerError(const std::string& message);
  // Offered to the menu's controls; the banner stays loaded.
  void HideBannerAd();

  static void Bind(platform::Binder<ConnectMenu_BannerAds>& b) {
    BindPlacement(b);
    b.Op("LoadBannerAd", &ConnectMenu_BannerAds::LoadBannerAd)
        .Op("OnBannerLoaded", &ConnectMenu_BannerAds::OnBannerLoaded)
        .Op("HideBannerAd", &ConnectMenu_BannerAds::HideBannerAd);
  }

 protected:
  platform::Component& Owner() override { return *this; }
  const platform::Component& Owner() const override { return *this; }
  void InitializationCompleted() override { LoadBannerAd(); }
  void ShowStarted() override;
  void ShowCompleted() override;
  void ShowFailed(bool afterStart) override;
};

}  // namespace ads
