/*
 * Turns each ad callback into one line of text in a single ordered list, so a test can compare a
 * whole run of initialization, load and show events at once. A test passes the recorder as
 * listener, polls the service, then reads the list.
 */
#pragma once

// A listener for the ad service tests that writes down every event it gets.

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_service.h"

namespace ads_test {

class AdRecorder : public platform::AdInitializationListener,
                   public platform::AdLoadListener,
                   public platform::AdShowListener {
 public:
  void OnInitializationComplete() override { events.push_back("init complete"); }
  void OnInitializationFailed(platform::AdInitializationError e, const std::string& m) override {
    events.push_back(std::string("init failed ") + platform::AdErrorName(e) + " " + m);
  }
  void OnAdLoaded(const std::string& id) override { events.push_back("loaded " + id); }
  // The message is dropped here and in OnShowFailure, so tests can compare only id and error name;
  // a failed initialization keeps its message.
  void OnAdFailedToLoad(const std::string& id, platform::AdLoadError e, const std::string&) override {
    events.push_back("load failed " + id + " " + platform::AdErrorName(e));
  }
  void OnShowFailure(const std::string& id, platform::AdShowError e, const std::string&) override {
    events.push_back("show failed " + id + " " + platform::AdErrorName(e));
  }
  void OnShowStart(const std::string& id) override { events.push_back("start " + id); }
  void OnShowClick(const std::string& id) override { events.push_back("click " + id); }
  void OnShowComplete(const std::string& id, platform::AdShowCompletionState s) override {
    const char* how = s == platform::AdShowCompletionState::kCompleted ? "completed"
                      : s == platform::AdShowCompletionState::kSkipped ? "skipped"
                                                                       : "unknown";
    events.push_back("complete " + id + " " + how);
  }
  // The weak pointer does not keep the token alive: resetting alive expires it while the recorder
  // itself still exists.
  std::weak_ptr<char> ListenerLifetime() const override { return alive; }

  // Empties the list, so the next call returns only later events.
  std::vector<std::string> Take() {
    auto out = events;
    events.clear();
    return out;
  }

  std::shared_ptr<char> alive = std::make_shared<char>(0);
  std::vector<std::string> events;
};

}  // namespace ads_test
