/*
 * Takes an interstitial from request to finish for the component behind Owner(). InitializeAds()
 * and LoadInterstitialAd() hand this object to the ad service as listener, a finished load is
 * shown at once, and the show events freeze and release game time. After that shared work the
 * virtual hooks let a subclass react. The engine, the service and the music are looked up at each
 * use rather than stored; a missing service or audio object is skipped or reported as a failure.
 * showStarted_ links the show events, so that a failure before the start can be told from one
 * after it.
 */
#include "ads/ad_placement.h"

#include "core/audio_manager.h"
#include "platform/device/device.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace ads {

platform::AdService* AdPlacement::Service() const { return Owner().engine().Get<platform::AdService>(); }

void AdPlacement::Log(const std::string& line) { Owner().engine().Log(line); }

std::weak_ptr<char> AdPlacement::ListenerLifetime() const { return Owner().LifetimeToken(); }

void AdPlacement::PauseMenuMusic() {
  if (auto* audio = core::AudioManager::instance.get(Owner().engine())) {
    if (auto* music = audio->mainMenuMusic.get()) music->Pause();
  }
}

void AdPlacement::PlayMenuMusic() {
  if (auto* audio = core::AudioManager::instance.get(Owner().engine())) {
    if (auto* music = audio->mainMenuMusic.get()) music->Play();
  }
}

std::string AdPlacement::InterstitialPlacement() const {
  return Owner().engine().device().IsIPhone() ? "Interstitial_iOS" : "Interstitial_Android";
}

std::string AdPlacement::BannerPlacement() const {
  return Owner().engine().device().IsIPhone() ? "Banner_iOS" : "Banner_Android";
}

void AdPlacement::InitializeAds() {
  _gameId = Owner().engine().device().IsIPhone() ? _iOSGameId : _androidGameId;
  if (auto* service = Service()) {
    service->Initialize(_gameId, _testMode, this);
  } else {
    // With no service the failure callback is called directly, so this case is logged in the same
    // way as a failure the service reports.
    OnInitializationFailed(platform::AdInitializationError::kInternalError, "no advertising service");
  }
}

void AdPlacement::LoadInterstitialAd() {
  if (auto* service = Service()) {
    service->Load(InterstitialPlacement(), this);
  } else {
    // LoadFailed() then runs before LoadInterstitialAd() has returned, so a caller must be ready
    // for the hook to fire inside its own call.
    OnAdFailedToLoad(InterstitialPlacement(), platform::AdLoadError::kInitializeFailed, "no advertising service");
  }
}

void AdPlacement::OnInitializationComplete() {
  Log("Ads initialization complete.");
  InitializationCompleted();
}

void AdPlacement::OnInitializationFailed(platform::AdInitializationError error, const std::string& message) {
  Log(std::string("Ads initialization failed: ") + platform::AdErrorName(error) + " - " + message);
}

void AdPlacement::OnAdLoaded(const std::string& placementId) {
  Log("AdsAdLoaded");
  if (auto* service = Service()) service->Show(placementId, this);
}

void AdPlacement::OnAdFailedToLoad(const std::string& placementId, platform::AdLoadError error,
                                   const std::string& message) {
  Log("Error showing Ad Unit " + placementId + ": " + platform::AdErrorName(error) + " - " + message);
  LoadFailed();
}

void AdPlacement::OnShowFailure(const std::string& /*placementId*/, platform::AdShowError /*error*/,
                                const std::string& /*message*/) {
  Log("AdsShowFailure");
  // Read before it is cleared, because ShowFailed() needs the old value: true after OnShowStart(),
  // false for a show that never began, in which case the time scale is left alone.
  const bool afterStart = showStarted_;
  showStarted_ = false;
  // A show that breaks off after it froze the game must not leave it frozen.
  if (afterStart) Owner().engine().SetTimeScale(1);
  ShowFailed(afterStart);
}

void AdPlacement::OnShowStart(const std::string& /*placementId*/) {
  showStarted_ = true;
  // The game stands still behind the ad.
  Owner().engine().SetTimeScale(0);
  ShowStarted();
  Log("AdsShowStart");
}

void AdPlacement::OnShowClick(const std::string& /*placementId*/) { Log("AdsShowClick"); }

void AdPlacement::OnShowComplete(const std::string& /*placementId*/, platform::AdShowCompletionState /*state*/) {
  // Completed, skipped or anything else: every finished show counts.
  showStarted_ = false;
  // Time first: what the placement does next may run on scaled time.
  Owner().engine().SetTimeScale(1);
  ShowCompleted();
  Log("AdsShowComplete");
}

}  // namespace ads
