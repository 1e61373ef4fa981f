/*
 * Plays the advertising service from memory. Each initialise, load, show or banner-load request
 * adds one entry to `calls_` and one to `listeners_`, and their shared index is how a test names
 * the request it answers. An answer checks the request's kind, then queues a delivery that runs at
 * the next Poll. Showing and hiding the banner only change public fields and are not recorded as
 * calls.
 */
#include "platform/ads/fake_ad_service.h"

#include <stdexcept>

namespace platform {
namespace {

// A null listener gives an empty token, which reads as expired; Queue therefore checks for a
// listener before it trusts the token.
std::weak_ptr<char> LifetimeOf(const AdListener* listener) {
  return listener ? listener->ListenerLifetime() : std::weak_ptr<char>{};
}

}  // namespace

void FakeAdService::Initialize(const std::string& gameId, bool testMode, AdInitializationListener* listener) {
  calls_.push_back({Kind::kInitialize, gameId, testMode, {}});
  Listeners l;
  l.init = listener;
  l.alive = LifetimeOf(listener);
  // Both vectors must grow together in every recording method, or an index would reach another
  // call's listener.
  listeners_.push_back(std::move(l));
}

void FakeAdService::Load(const std::string& placementId, AdLoadListener* listener) {
  calls_.push_back({Kind::kLoad, {}, false, placementId});
  Listeners l;
  l.load = listener;
  l.alive = LifetimeOf(listener);
  listeners_.push_back(std::move(l));
}

void FakeAdService::Show(const std::string& placementId, AdShowListener* listener) {
  calls_.push_back({Kind::kShow, {}, false, placementId});
  Listeners l;
  l.show = listener;
  l.alive = LifetimeOf(listener);
  listeners_.push_back(std::move(l));
}

// Banner callbacks carry no lifetime token, so they are delivered whenever they are set; whatever
// they capture must still exist at that Poll.
void FakeAdService::LoadBanner(const std::string& placementId, BannerLoaded onLoaded, BannerError onError) {
  calls_.push_back({Kind::kLoadBanner, {}, false, placementId});
  Listeners l;
  l.bannerLoaded = std::move(onLoaded);
  l.bannerError = std::move(onError);
  listeners_.push_back(std::move(l));
}

void FakeAdService::ShowBanner(const std::string& placementId) {
  bannerShown = true;
  shownBannerPlacement = placementId;
}

std::size_t FakeAdService::Count(Kind kind) const {
  std::size_t n = 0;
  for (const auto& c : calls_) n += c.kind == kind ? 1 : 0;
  return n;
}

std::optional<std::size_t> FakeAdService::LastCall(Kind kind) const {
  // The test comes before the decrement, so three calls are visited as 2, 1, 0, and an empty list
  // is not entered although the index is unsigned.
  for (std::size_t i = calls_.size(); i-- > 0;) {
    if (calls_[i].kind == kind) return i;
  }
  return std::nullopt;
}

// Throws while the test is giving the answer, before anything is queued, so a wrong index or kind
// shows up at its source and not in Poll.
FakeAdService::Listeners& FakeAdService::Expect(std::size_t index, Kind kind) {
  if (index >= calls_.size()) throw std::logic_error("no ad call " + std::to_string(index));
  if (calls_[index].kind != kind) throw std::logic_error("ad call " + std::to_string(index) + " is of another kind");
  return listeners_[index];
}

void FakeAdService::Queue(std::size_t index, std::function<void(Listeners&)> deliver) {
  // The index is captured, not a reference, because calls recorded before the Poll may reallocate
  // `listeners_`.
  ready_.push_back([this, index, deliver = std::move(deliver)] {
    Listeners& l = listeners_[index];
    const bool hasListener = l.init || l.load || l.show;
    // Checked at delivery, so a listener destroyed after the answer was queued is skipped. A call
    // made without a listener still runs its delivery.
    if (hasListener && l.alive.expired()) return;
    deliver(l);
  });
}

void FakeAdService::CompleteInitialization(std::size_t index) {
  Expect(index, Kind::kInitialize);
  Queue(index, [this](Listeners& l) {
    // Set inside the delivery and before the callback: IsInitialized() stays false until Poll, yet
    // is already true when the listener hears of it.
    initialized = true;
    if (l.init) l.init->OnInitializationComplete();
  });
}

void FakeAdService::FailInitialization(std::size_t index, AdInitializationError error, std::string message) {
  Expect(index, Kind::kInitialize);
  Queue(index, [error, message](Listeners& l) {
    if (l.init) l.init->OnInitializationFailed(error, message);
  });
}

void FakeAdService::SucceedLoad(std::size_t index) {
  Expect(index, Kind::kLoad);
  // The id is copied into the delivery, so the listener's reference stays valid even if its
  // callback makes another call and `calls_` reallocates.
  Queue(index, [id = calls_[index].placementId](Listeners& l) {
    if (l.load) l.load->OnAdLoaded(id);
  });
}

void FakeAdService::FailLoad(std::size_t index, AdLoadError error, std::string message) {
  Expect(index, Kind::kLoad);
  Queue(index, [id = calls_[index].placementId, error, message](Listeners& l) {
    if (l.load) l.load->OnAdFailedToLoad(id, error, message);
  });
}

void FakeAdService::StartShow(std::size_t index) {
  Expect(index, Kind::kShow);
  Queue(index, [id = calls_[index].placementId](Listeners& l) {
    if (l.show) l.show->OnShowStart(id);
  });
}

void FakeAdService::ClickShow(std::size_t index) {
  Expect(index, Kind::kShow);
  Queue(index, [id = calls_[index].placementId](Listeners& l) {
    if (l.show) l.show->OnShowClick(id);
  });
}

void FakeAdService::CompleteShow(std::size_t index, AdShowCompletionState state) {
  Expect(index, Kind::kShow);
  Queue(index, [id = calls_[index].placementId, state](Listeners& l) {
    if (l.show) l.show->OnShowComplete(id, state);
  });
}

void FakeAdService::FailShow(std::size_t index, AdShowError error, std::string message) {
  Expect(index, Kind::kShow);
  Queue(index, [id = calls_[index].placementId, error, message](Listeners& l) {
    if (l.show) l.show->OnShowFailure(id, error, message);
  });
}

void FakeAdService::SucceedBanner(std::size_t index) {
  Expect(index, Kind::kLoadBanner);
  Queue(index, [](Listeners& l) {
    if (l.bannerLoaded) l.bannerLoaded();
  });
}

void FakeAdService::FailBanner(std::size_t index, std::string message) {
  Expect(index, Kind::kLoadBanner);
  Queue(index, [message](Listeners& l) {
    if (l.bannerError) l.bannerError(message);
  });
}

void FakeAdService::Poll() {
  // Taking the queue out first lets a callback queue more events without disturbing the loop. If
  // the first of two deliveries queues a third, this Poll runs two and the next runs the third.
  auto ready = std::move(ready_);
  ready_.clear();
  for (auto& deliver : ready) deliver();
}

}  // namespace platform
