#pragma once

#include <memory>
#include <string>

#include "platform/ads/ad_service.h"
#include "platform/engine/type_info.h"

namespace platform {
class Component;
}

namespace ads {

// What the three ad placements share: the game identifiers, initialisation,
// the interstitial load and show, and the service's events with their log
// lines. Each placement is the listener of its own requests and differs only
// in what it does when a show starts, completes or cannot happen.
class AdPlacement : public platform::AdInitializationListener,
                    public platform::AdLoadListener,
                    public platform::AdShowListener {
 public:
  // Chooses the game identifier of the platform and initialises the service.
  void InitializeAds();
  // Loads the platform's interstitial; it is shown as soon as it has loaded.
  void LoadInterstitialAd();

  void OnInitializationComplete() override;
  void OnInitializationFailed(platform::AdInitializationError error, const std::string& message) override;
  void OnAdLoaded(const std::string& placementId) override;
  void OnAdFailedToLoad(const std::string& placementId, platform::AdLoadError error,
                        const std::string& message) override;
  void OnShowFailure(const std::string& placementId, platform::AdShowError error, const std::string& message) override;
  void OnShowStart(const std::string& placementId) override;
  void OnShowClick(const std::string& placementId) override;
  void OnShowComplete(const std::string& placementId, platform::AdShowCompletionState state) override;
  std::weak_ptr<char> ListenerLifetime() const override;

  std::string _androidGameId;
  std::string _iOSGameId;
  std::string _gameId;
  bool _testMode;

  template <class T>
  static void BindPlacement(platform::Binder<T>& b) {
    b.Op("InitializeAds", &T::InitializeAds)
        .Op("LoadInterstitialAd", &T::LoadInterstitialAd)
        .Field("_androidGameId", &T::_androidGameId)
        .Field("_iOSGameId", &T::_iOSGameId)
        .Field("_gameId", &T::_gameId)
        .Field("_testMode", &T::_testMode);
  }

 protected:
  explicit AdPlacement(bool testMode) : _testMode(testMode) {}
  AdPlacement(const AdPlacement&) = default;
  AdPlacement& operator=(const AdPlacement&) = default;

  // The component this placement is.
  virtual platform::Component& Owner() = 0;
  virtual const platform::Component& Owner() const = 0;

  platform::AdService* Service() const;
  void Log(const std::string& line);
  void PauseMenuMusic();
  void PlayMenuMusic();
  std::string InterstitialPlacement() const;
  std::string BannerPlacement() const;

  // The placement's own reactions. Time is frozen (scale 0) before
  // ShowStarted() and restored before ShowCompleted() and before
  // ShowFailed(true); the placements only add what else pauses or resumes.
  virtual void InitializationCompleted() {}
  virtual void ShowStarted() {}
  virtual void ShowCompleted() {}
  // A load that failed, or a show that failed (`afterStart`: the show had
  // already started and frozen the game).
  virtual void LoadFailed() {}
  virtual void ShowFailed(bool /*afterStart*/) {}

  bool showStarted_ = false;
};

}  // namespace ads
