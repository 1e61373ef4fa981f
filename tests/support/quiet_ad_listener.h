#pragma once

// An ad listener for tests that only need an ad up: the local test service
// keeps a loaded ad only for a load that has a listener.

#include <memory>
#include <string>

#include "platform/ads/ad_service.h"

namespace testing_support {

class QuietAdListener : public platform::AdLoadListener {
 public:
  void OnAdLoaded(const std::string&) override {}
  void OnAdFailedToLoad(const std::string&, platform::AdLoadError, const std::string&) override {}
  std::weak_ptr<char> ListenerLifetime() const override { return alive_; }

 private:
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace testing_support
