#pragma once

#include "ads/ad_placement.h"
#include "platform/engine/component.h"

namespace ads {

// The online results screen's interstitial, loaded by the results screen
// after every third online match. It never initialises the service itself:
// mode select or the connect menu did that earlier in the run.
class Online_MatchResults_AdController : public platform::Behaviour<Online_MatchResults_AdController>,
                                         public AdPlacement {
 public:
  static constexpr const char* kTypeName = "Online_MatchResults_AdController";

  Online_MatchResults_AdController() : AdPlacement(true) {}

  // The results screen's side, for its first frame: counts one more online
  // result and, at the third since the last interstitial, loads one and
  // starts counting again.
  void OnlineResultsShown();

  static void Bind(platform::Binder<Online_MatchResults_AdController>& b) { BindPlacement(b); }

 protected:
  platform::Component& Owner() override { return *this; }
  const platform::Component& Owner() const override { return *this; }
  void ShowStarted() override;
};

}  // namespace ads
