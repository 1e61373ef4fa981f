#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"
#include "platform/engine/ref.h"

namespace platform {

class Engine;
class GameObject;

// The shipped advertising service: test ads made on the spot, so the whole
// ad flow runs with no outside network. An interstitial is a full-screen
// overlay ("ad.interstitial") with a close button that ends by itself after
// kShowSeconds; the banner is a strip at the top centre ("ad.banner"). Both
// are objects it places into the scene itself and keeps across scene loads,
// for the window to draw and tap. Its clock is the engine's unscaled time, as
// the game's time stands still while an interstitial shows.
class LocalTestAdService : public AdService {
 public:
  enum class Mode {
    kNormal,
    kNoFill,     // every load (interstitial and banner) fails for want of an ad
    kShowFails,  // every interstitial show fails
  };
  static constexpr double kInitSeconds = 0.1;
  static constexpr double kLoadSeconds = 0.5;
  static constexpr double kShowSeconds = 5.0;

  explicit LocalTestAdService(Engine& engine);
  ~LocalTestAdService() override;
  LocalTestAdService(const LocalTestAdService&) = delete;
  LocalTestAdService& operator=(const LocalTestAdService&) = delete;

  void SetMode(Mode mode) { mode_ = mode; }
  Mode mode() const { return mode_; }

  void Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener) override;
  bool IsInitialized() const override { return initialized_; }
  void Load(const std::string& placementId, AdLoadListener* listener) override;
  void Show(const std::string& placementId, AdShowListener* listener) override;
  void SetBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
  void LoadBanner(const std::string& placementId, BannerLoaded onLoaded, BannerError onError) override;
  void ShowBanner(const std::string& placementId) override;
  void HideBanner() override;
  void Poll() override;

  bool Showing() const { return showing_; }
  // The overlay's controls: a tap on the ad, a tap on its close button.
  void ClickShowing();
  void CloseShowing();

 private:
  struct Pending {
    double due;
    std::weak_ptr<char> alive;  // empty: no listener to outlive
    bool needsListener;
    std::function<void()> deliver;
  };
  void After(double seconds, const AdListener* listener, std::function<void()> deliver);
  void EndShow(AdShowCompletionState state);
  GameObject& MakeInterstitial(const std::string& placementId);
  void PlaceBanner(GameObject& banner) const;
  double Now() const;
  double LoadDelay() const;

  Engine& engine_;
  Mode mode_ = Mode::kNormal;
  bool initialized_ = false;
  double initDue_ = -1;  // when the latest initialisation completes
  std::set<std::string> loaded_;
  std::vector<Pending> pending_;

  bool showing_ = false;
  bool closeAsked_ = false;
  double showEnds_ = 0;
  std::string showingPlacement_;
  AdShowListener* showListener_ = nullptr;
  std::weak_ptr<char> showListenerAlive_;
  Ref<GameObject> interstitial_;

  BannerPosition bannerPosition_ = BannerPosition::kBottomCenter;
  bool bannerLoaded_ = false;
  Ref<GameObject> banner_;

  // The overlay's controls hold a weak view of this, so a tap after the
  // service is gone does nothing.
  std::shared_ptr<LocalTestAdService*> self_;
};

}  // namespace platform
