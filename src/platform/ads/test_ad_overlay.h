#pragma once

#include <memory>

#include "platform/engine/component.h"

namespace platform {

class LocalTestAdService;

// The controls of the local test ad: a tap on the ad and its close button.
class TestAdOverlay : public Behaviour<TestAdOverlay> {
 public:
  static constexpr const char* kTypeName = "TestAdOverlay";

  TestAdOverlay() = default;
  explicit TestAdOverlay(std::weak_ptr<LocalTestAdService*> service) : service_(std::move(service)) {}

  void Click();
  void Close();

  static void Bind(Binder<TestAdOverlay>& b) {
    b.Op("Click", &TestAdOverlay::Click).Op("Close", &TestAdOverlay::Close);
  }

 private:
  std::weak_ptr<LocalTestAdService*> service_;
};

}  // namespace platform
