/*
 * Plays an ad network's part with ads built from engine objects and answers given after fixed
 * delays. Requests queue their answers through After, and Poll, which has to be called regularly,
 * runs those that are due and then ends an interstitial whose time is up or that was closed. Show
 * takes an ad out of loaded_, so each showing needs its own load. The banner is separate: one flag
 * says it is loaded, and one object is placed, shown and hidden. mode_ selects the failures to
 * play out.
 */
#include "platform/ads/local_test_ad_service.h"

#include <algorithm>

#include "platform/ads/test_ad_overlay.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"

namespace platform {
namespace {

constexpr int kInterstitialLayer = 1000;
constexpr int kBannerLayer = 900;
constexpr float kBannerWidth = 640, kBannerHeight = 80;

}  // namespace

LocalTestAdService::LocalTestAdService(Engine& engine)
    : engine_(engine), self_(std::make_shared<LocalTestAdService*>(this)) {}

LocalTestAdService::~LocalTestAdService() = default;

double LocalTestAdService::Now() const { return engine_.unscaledTime(); }

// Queues an answer for Poll; even 0 seconds means a later Poll, not this call. The lifetime token
// is taken now, while the listener is still there to ask. needsListener separates a listener that
// has since died from a request that had none, because an empty weak pointer also reads as
// expired.
void LocalTestAdService::After(double seconds, const AdListener* listener, std::function<void()> deliver) {
  Pending p;
  p.due = Now() + seconds;
  p.needsListener = listener != nullptr;
  if (listener) p.alive = listener->ListenerLifetime();
  p.deliver = std::move(deliver);
  pending_.push_back(std::move(p));
}

void LocalTestAdService::Initialize(const std::string& gameId, bool /*testMode*/, AdInitializationListener* listener) {
  // Every ad of this service is a test ad, whatever the caller asks for.
  if (gameId.empty()) {
    After(0, listener, [listener] {
      if (listener) listener->OnInitializationFailed(AdInitializationError::kInvalidArgument, "no game identifier");
    });
    return;
  }
  // Loads use this time to wait for initialisation. Keeping the larger value means that a repeated
  // call cannot bring it forward.
  initDue_ = std::max(initDue_, Now() + kInitSeconds);
  After(kInitSeconds, listener, [this, listener] {
    initialized_ = true;
    if (listener) listener->OnInitializationComplete();
  });
}

double LocalTestAdService::LoadDelay() const {
  // A load asked for while initialisation is under way waits for it.
  return std::max(0.0, initDue_ - Now()) + kLoadSeconds;
}

void LocalTestAdService::Load(const std::string& placementId, AdLoadListener* listener) {
  const bool waitsForInit = !initialized_ && initDue_ > Now();
  // If initialisation was never asked for, there is nothing to wait for and the failure comes at
  // the next Poll.
  After(waitsForInit || initialized_ ? LoadDelay() : 0, listener, [this, listener, placementId] {
    if (!listener) return;
    // Checked on delivery and not on request, because initialisation may finish in between.
    if (!initialized_) {
      listener->OnAdFailedToLoad(placementId, AdLoadError::kInitializeFailed, "the ad service is not initialised");
    } else if (placementId.empty()) {
      listener->OnAdFailedToLoad(placementId, AdLoadError::kInvalidArgument, "no placement");
    } else if (mode_ == Mode::kNoFill) {
      listener->OnAdFailedToLoad(placementId, AdLoadError::kNoFill, "no test ad to fill " + placementId);
    } else {
      loaded_.insert(placementId);
      listener->OnAdLoaded(placementId);
    }
  });
}

void LocalTestAdService::Show(const std::string& placementId, AdShowListener* listener) {
  auto fail = [this, listener, placementId](AdShowError error, std::string message) {
    After(0, listener, [listener, placementId, error, message] {
      if (listener) listener->OnShowFailure(placementId, error, message);
    });
  };
  // The first reason that applies is reported. All of these checks come before the ad is taken
  // from loaded_, so a refused show leaves it loaded for another try.
  if (!initialized_) return fail(AdShowError::kNotInitialized, "the ad service is not initialised");
  if (showing_) return fail(AdShowError::kAlreadyShowing, "another ad is showing");
  if (!loaded_.count(placementId)) return fail(AdShowError::kNotReady, placementId + " is not loaded");
  if (mode_ == Mode::kShowFails) return fail(AdShowError::kVideoPlayerError, "the test ad could not be shown");
  loaded_.erase(placementId);
  showing_ = true;
  closeAsked_ = false;
  showEnds_ = Now() + kShowSeconds;
  showingPlacement_ = placementId;
  showListener_ = listener;
  // Kept here because EndShow calls the listener directly, without the check that Poll makes for
  // queued answers.
  showListenerAlive_ = listener ? listener->ListenerLifetime() : std::weak_ptr<char>{};
  interstitial_ = &MakeInterstitial(placementId);
  After(0, listener, [listener, placementId] {
    if (listener) listener->OnShowStart(placementId);
  });
}

GameObject& LocalTestAdService::MakeInterstitial(const std::string& placementId) {
  auto& ad = engine_.CreateObject("adInterstitial");
  // The ad has to survive a scene change, since the service goes on counting it as showing until
  // EndShow destroys it.
  engine_.DontDestroyOnLoad(ad);
  ad.localPosition = {640, 360, 0};
  ad.AddComponent<Visual>("ad.interstitial", 1280, 720, Color{20, 20, 28, 255}, kInterstitialLayer);
  auto& overlay = ad.AddComponent<TestAdOverlay>(self_);
  ad.AddComponent<Button>(overlay, "Click");
  auto& title = engine_.CreateObject("adTitle", &ad);
  title.localPosition = {0, -40, 0};
  title.AddComponent<TextLabel>("TEST AD", 64);
  auto& note = engine_.CreateObject("adPlacement", &ad);
  note.localPosition = {0, 40, 0};
  note.AddComponent<TextLabel>(placementId + " - closes by itself", 28);
  auto& close = engine_.CreateObject("adCloseButton", &ad);
  // Measured from the ad's centre at 640, 360, which puts the button at 1200, 60, near the top
  // right corner of the 1280 by 720 area.
  close.localPosition = {560, -300, 0};
  close.AddComponent<Visual>("button", 120, 72, Color{}, kInterstitialLayer + 1);
  close.AddComponent<TextLabel>("CLOSE", 28);
  close.AddComponent<Button>(overlay, "Close");
  return ad;
}

void LocalTestAdService::ClickShowing() {
  if (!showing_) return;
  After(0, showListener_, [this, listener = showListener_] {
    if (listener) listener->OnShowClick(showingPlacement_);
  });
}

void LocalTestAdService::CloseShowing() {
  // Only notes the wish; the next Poll ends the show, so completion is not reported from inside
  // the button press.
  if (showing_) closeAsked_ = true;
}

void LocalTestAdService::EndShow(AdShowCompletionState state) {
  showing_ = false;
  if (auto* ad = interstitial_.get()) engine_.Destroy(*ad);
  interstitial_.reset();
  // The scene that asked may have been left during the ad, so the token is tested before the
  // pointer is used.
  if (showListener_ && !showListenerAlive_.expired()) showListener_->OnShowComplete(showingPlacement_, state);
  showListener_ = nullptr;
}

void LocalTestAdService::LoadBanner(const std::string& placementId, BannerLoaded onLoaded, BannerError onError) {
  const bool waitsForInit = !initialized_ && initDue_ > Now();
  // Plain functions have no lifetime token, so Poll runs them whatever has happened to the caller;
  // what they capture must still be valid then.
  After(waitsForInit || initialized_ ? LoadDelay() : 0, nullptr,
        [this, placementId, onLoaded = std::move(onLoaded), onError = std::move(onError)] {
          std::string problem;
          if (!initialized_)
            problem = "the ad service is not initialised";
          else if (placementId.empty())
            problem = "no placement";
          else if (mode_ == Mode::kNoFill)
            problem = "no test banner to fill " + placementId;
          if (problem.empty()) {
            bannerLoaded_ = true;
            if (onLoaded) onLoaded();
          } else if (onError) {
            onError(problem);
          }
        });
}

void LocalTestAdService::PlaceBanner(GameObject& banner) const {
  // A position names the banner's centre, so half its size keeps it inside the screen: left is
  // 320, right 960, top 40 and bottom 680. The cases change only what differs from top centre.
  const float left = kBannerWidth / 2, right = 1280 - kBannerWidth / 2, top = kBannerHeight / 2,
              bottom = 720 - kBannerHeight / 2;
  float x = 640, y = top;
  switch (bannerPosition_) {
    case BannerPosition::kTopCenter:
      break;
    case BannerPosition::kTopLeft:
      x = left;
      break;
    case BannerPosition::kTopRight:
      x = right;
      break;
    case BannerPosition::kBottomCenter:
      y = bottom;
      break;
    case BannerPosition::kBottomLeft:
      x = left, y = bottom;
      break;
    case BannerPosition::kBottomRight:
      x = right, y = bottom;
      break;
    case BannerPosition::kCenter:
      y = 360;
      break;
  }
  banner.localPosition = {x, y, 0};
}

void LocalTestAdService::ShowBanner(const std::string& placementId) {
  if (!bannerLoaded_) return;
  GameObject* banner = banner_.get();
  if (!banner) {
    banner = &engine_.CreateObject("adBanner");
    engine_.DontDestroyOnLoad(*banner);
    banner->AddComponent<Visual>("ad.banner", kBannerWidth, kBannerHeight, Color{240, 240, 240, 255}, kBannerLayer);
    // The card's words, beside its picture; the window draws the card.
    const float textX = -kBannerWidth / 2 + kBannerHeight + 4;
    auto& headline = engine_.CreateObject("adBannerHeadline", banner);
    // Relative to the banner's centre: -320 + 80 + 4 gives -236, which leaves a square of the
    // banner's height for the picture and a gap of 4.
    headline.localPosition = {textX, -13, 0};
    auto& words = headline.AddComponent<TextLabel>("Test ad", 26, Color{24, 28, 48, 255});
    words.align = TextLabel::Align::kLeft;
    auto& line = engine_.CreateObject("adBannerLine", banner);
    line.localPosition = {textX, 17, 0};
    auto& about = line.AddComponent<TextLabel>(placementId + ", shown in test mode", 17, Color{70, 78, 104, 255});
    about.align = TextLabel::Align::kLeft;
    banner_ = banner;
  }
  // Done for a reused banner too, so a position changed since the last showing takes effect.
  PlaceBanner(*banner);
  banner->SetActive(true);
}

void LocalTestAdService::HideBanner() {
  if (auto* banner = banner_.get()) banner->SetActive(false);
}

void LocalTestAdService::Poll() {
  const double now = Now();
  // Deliveries may ask for more (a loaded ad is shown at once); those wait
  // for a later poll.
  std::vector<Pending> due;
  // Answers still waiting move to the front and due ones to the back, each group in the order
  // asked. At time 4, entries due at 5, 3 and 4 split into 5, which stays, and 3 and 4, which run.
  // The order matters when initialisation and a load fall due together. The due ones leave
  // pending_ before they run, because a delivery may add to it.
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.due > now; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (auto& p : due) {
    if (p.needsListener && p.alive.expired()) continue;
    p.deliver();
  }
  // After the deliveries, so a show always starts before it ends.
  if (showing_ && (closeAsked_ || now >= showEnds_)) {
    // A close request wins even when the time has run out as well.
    EndShow(closeAsked_ ? AdShowCompletionState::kSkipped : AdShowCompletionState::kCompleted);
  }
}

}  // namespace platform
