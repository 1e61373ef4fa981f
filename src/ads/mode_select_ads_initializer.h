#pragma once

#include "ads/ad_placement.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace ads {

// The mode-select screen's interstitial: initialises the ad service on every
// visit and, the first time a run enters online play, shows one interstitial
// before it lets the screen go on.
class ModeSelect_AdsInitializer : public platform::Behaviour<ModeSelect_AdsInitializer>, public AdPlacement {
 public:
  static constexpr const char* kTypeName = "ModeSelect_AdsInitializer";

  ModeSelect_AdsInitializer() : AdPlacement(true) {}

  void Awake() override;

  static void Bind(platform::Binder<ModeSelect_AdsInitializer>& b) { BindPlacement(b); }

  // The screen that goes on through its "OnlineButton" once the ad is over
  // or cannot be shown.
  platform::Ref<platform::Component> screen;

 protected:
  platform::Component& Owner() override { return *this; }
  const platform::Component& Owner() const override { return *this; }
  void ShowStarted() override;
  void ShowCompleted() override;
  void LoadFailed() override;
  void ShowFailed(bool afterStart) override;

 private:
  // Without an ad the player still goes on, with play and music as they were.
  void GoOnWithoutAd(bool afterStart);
  void GoOn();
};

}  // namespace ads
