#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"

namespace platform {

// The advertising service for unit tests: records every call and leaves
// every event to the test. Events are delivered at the next Poll(), like the
// real service's, and only to listeners that are still alive. Answering a
// call of the wrong kind throws std::logic_error.
class FakeAdService : public AdService {
 public:
  enum class Kind { kInitialize, kLoad, kShow, kLoadBanner };

  struct Call {
    Kind kind;
    std::string gameId;  // kInitialize
    bool testMode = false;
    std::string placementId;  // the others
  };

  void Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener) override;
  bool IsInitialized() const override { return initialized; }
  void Load(const std::string& placementId, AdLoadListener* listener) override;
  void Show(const std::string& placementId, AdShowListener* listener) override;
  void SetBannerPosition(BannerPosition position) override { bannerPosition = position; }
  void LoadBanner(const std::string& placementId, BannerLoaded onLoaded, BannerError onError) override;
  void ShowBanner(const std::string& placementId) override;
  void HideBanner() override { bannerShown = false; }
  void Poll() override;

  const std::vector<Call>& calls() const { return calls_; }
  std::size_t Count(Kind kind) const;
  std::optional<std::size_t> LastCall(Kind kind) const;

  // Initialisation (a completed one also makes IsInitialized() true).
  void CompleteInitialization(std::size_t index);
  void FailInitialization(std::size_t index, AdInitializationError error, std::string message);
  // Interstitial loads.
  void SucceedLoad(std::size_t index);
  void FailLoad(std::size_t index, AdLoadError error, std::string message);
  // Shows: any sequence of events the test wants, in the order asked.
  void StartShow(std::size_t index);
  void ClickShow(std::size_t index);
  void CompleteShow(std::size_t index, AdShowCompletionState state = AdShowCompletionState::kCompleted);
  void FailShow(std::size_t index, AdShowError error, std::string message);
  // Banner loads.
  void SucceedBanner(std::size_t index);
  void FailBanner(std::size_t index, std::string message);

  bool initialized = false;
  std::optional<BannerPosition> bannerPosition;
  bool bannerShown = false;
  std::string shownBannerPlacement;

 private:
  struct Listeners {
    AdInitializationListener* init = nullptr;
    AdLoadListener* load = nullptr;
    AdShowListener* show = nullptr;
    std::weak_ptr<char> alive;
    BannerLoaded bannerLoaded;
    BannerError bannerError;
  };
  Listeners& Expect(std::size_t index, Kind kind);
  // Queues `deliver` for the next Poll, dropped if the listener is gone by then.
  void Queue(std::size_t index, std::function<void(Listeners&)> deliver);

  std::vector<Call> calls_;
  std::vector<Listeners> listeners_;
  std::vector<std::function<void()>> ready_;
};

}  // namespace platform
