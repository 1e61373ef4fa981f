/*
 * Forwards both taps by locking a weak pointer for each call; an overlay built without a service
 * ignores them.
 */
#include "platform/ads/test_ad_overlay.h"

#include "platform/ads/local_test_ad_service.h"

namespace platform {

void TestAdOverlay::Click() {
  if (auto s = service_.lock()) (*s)->ClickShowing();
}

void TestAdOverlay::Close() {
  if (auto s = service_.lock()) (*s)->CloseShowing();
}

}  // namespace platform
