// `ads normal|no-fill|show-fails`: how the shipped test-ad service behaves,
// so scripts can run the game's ad flow through its failures. `ads state`
// prints whether an interstitial is showing and the game's time scale
// ("showing 0.000", "idle 1.000").
#include "driver/script_driver.h"
#include "platform/ads/local_test_ad_service.h"
#include "platform/engine/type_info.h"

namespace driver {

void InstallAdsCommands(ScriptDriver& driver) {
  driver.AddCommand("ads", [&driver](const ScriptDriver::Args& a, const std::string&) {
    auto* service = dynamic_cast<platform::LocalTestAdService*>(driver.host().engine().Get<platform::AdService>());
    if (!service) {
      driver.Error("the test-ad service is not installed");
      return false;
    }
    using Mode = platform::LocalTestAdService::Mode;
    if (a.size() == 2 && a[1] == "normal")
      service->SetMode(Mode::kNormal);
    else if (a.size() == 2 && a[1] == "no-fill")
      service->SetMode(Mode::kNoFill);
    else if (a.size() == 2 && a[1] == "show-fails")
      service->SetMode(Mode::kShowFails);
    else if (a.size() == 2 && a[1] == "state") {
      driver.Print(std::string(service->Showing() ? "showing " : "idle ") +
                   platform::FormatFieldValue(driver.host().engine().timeScale()));
    } else {
      driver.Error("usage: ads normal|no-fill|show-fails|state");
      return false;
    }
    return true;
  });
}

}  // namespace driver
