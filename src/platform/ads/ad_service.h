#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/outside_service.h"

namespace platform {

// Why an ad call failed, as the advertising service reports it.
enum class AdInitializationError { kUnknown, kInternalError, kInvalidArgument };
enum class AdLoadError { kUnknown, kInitializeFailed, kInternalError, kInvalidArgument, kNoFill, kTimeout };
enum class AdShowError {
  kUnknown,
  kNotInitialized,
  kNotReady,
  kVideoPlayerError,
  kInvalidArgument,
  kAlreadyShowing,
  kInternalError
};
// How a show ended; the game counts every one as completed.
enum class AdShowCompletionState { kCompleted, kSkipped, kUnknown };
enum class BannerPosition { kTopCenter, kTopLeft, kTopRight, kBottomCenter, kBottomLeft, kBottomRight, kCenter };

// The name of each kind as the log shows it ("NO_FILL").
const char* AdErrorName(AdInitializationError e);
const char* AdErrorName(AdLoadError e);
const char* AdErrorName(AdShowError e);

// A listener may be destroyed before the service answers (its scene was
// left): the service asks it for a lifetime token and delivers nothing once
// the token has expired.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual std::weak_ptr<char> ListenerLifetime() const = 0;
};

class AdInitializationListener : public virtual AdListener {
 public:
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(AdInitializationError error, const std::string& message) = 0;
};

class AdLoadListener : public virtual AdListener {
 public:
  virtual void OnAdLoaded(const std::string& placementId) = 0;
  virtual void OnAdFailedToLoad(const std::string& placementId, AdLoadError error, const std::string& message) = 0;
};

class AdShowListener : public virtual AdListener {
 public:
  virtual void OnShowFailure(const std::string& placementId, AdShowError error, const std::string& message) = 0;
  virtual void OnShowStart(const std::string& placementId) = 0;
  virtual void OnShowClick(const std::string& placementId) = 0;
  virtual void OnShowComplete(const std::string& placementId, AdShowCompletionState state) = 0;
};

// The advertising service: initialisation, interstitials (load, then show)
// and one banner. Every event reaches its listener inside Poll(), on the
// frame loop, never during the call that asked for it.
class AdService : public OutsideService {
 public:
  using BannerLoaded = std::function<void()>;
  using BannerError = std::function<void(const std::string& message)>;

  virtual void Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Load(const std::string& placementId, AdLoadListener* listener) = 0;
  virtual void Show(const std::string& placementId, AdShowListener* listener) = 0;

  virtual void SetBannerPosition(BannerPosition position) = 0;
  virtual void LoadBanner(const std::string& placementId, BannerLoaded onLoaded, BannerError onError) = 0;
  virtual void ShowBanner(const std::string& placementId) = 0;
  // Hides the banner; it stays loaded and can be shown again.
  virtual void HideBanner() = 0;
};

}  // namespace platform
