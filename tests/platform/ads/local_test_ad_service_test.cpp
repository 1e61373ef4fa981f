/*
 * Drives the local ad service inside a running test engine and checks the text events its listener
 * records. The fixture registers the service for polling, so a request gets its answer on later
 * frames and not inside the call; tests make a request, let time pass with Run or Frames, then
 * compare what Take() returns and empties. A show needs a load before it, and a load needs an
 * initialisation that has at least begun, which is why many tests start with Initialised() and
 * Loaded().
 */
#include "platform/ads/local_test_ad_service.h"

#include <gtest/gtest.h>

#include "ad_recorder.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/visual.h"
#include "support/game_test.h"

namespace {

using Events = std::vector<std::string>;
using Mode = platform::LocalTestAdService::Mode;
constexpr const char* kAd = "Interstitial_Android";

class LocalTestAdServiceTest : public testing_support::GameTest {
 protected:
  LocalTestAdServiceTest() : ads(E()) { E().AddPolledService(&ads); }
  // The body runs before the members are destroyed, so the engine stops polling ads while the
  // object still exists.
  ~LocalTestAdServiceTest() override { E().RemovePolledService(&ads); }

  // A failed ASSERT leaves only this helper, so the calling test carries on after it; the same
  // holds for Loaded() and Press().
  void Initialised() {
    ads.Initialize("game", true, &r);
    Run(0.2f);
    ASSERT_EQ(r.Take(), Events{"init complete"});
  }
  void Loaded() {
    ads.Load(kAd, &r);
    Run(0.6f);
    ASSERT_EQ(r.Take(), Events{std::string("loaded ") + kAd});
  }
  platform::GameObject* Ad() { return E().Find("adInterstitial", false); }
  void Press(const char* name) {
    auto* o = E().Find(name, false);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->GetComponent<platform::Button>()->Press());
  }

  platform::LocalTestAdService ads;
  ads_test::AdRecorder r;
};

TEST_F(LocalTestAdServiceTest, InitialisesAfterAMomentAndNotWithoutAGameId) {
  ads.Initialize("", true, &r);
  Frames(1);
  EXPECT_EQ(r.Take(), Events{"init failed INVALID_ARGUMENT no game identifier"});
  EXPECT_FALSE(ads.IsInitialized());
  // An earlier failure does not block a later attempt with a valid identifier.
  ads.Initialize("game", true, &r);
  EXPECT_TRUE(r.events.empty());  // never during the call
  Run(0.2f);
  EXPECT_EQ(r.Take(), Events{"init complete"});
  EXPECT_TRUE(ads.IsInitialized());
}

TEST_F(LocalTestAdServiceTest, ALoadAskedForDuringInitialisationWaitsForIt) {
  ads.Initialize("game", true, &r);
  ads.Load(kAd, &r);
  // At 0.2 s only the initialisation has finished; the load's own delay is still running and ends
  // within the next 0.5 s.
  Run(0.2f);
  EXPECT_EQ(r.Take(), Events{"init complete"});
  Run(0.5f);
  EXPECT_EQ(r.Take(), Events{std::string("loaded ") + kAd});
}

TEST_F(LocalTestAdServiceTest, ALoadWithoutInitialisationFails) {
  ads.Load(kAd, &r);
  Frames(1);
  EXPECT_EQ(r.Take(), Events{std::string("load failed ") + kAd + " INITIALIZE_FAILED"});
}

TEST_F(LocalTestAdServiceTest, TheInterstitialIsAFullScreenOverlayThatEndsByItselfOnUnscaledTime) {
  Initialised();
  Loaded();
  ads.Show(kAd, &r);
  // The overlay exists as soon as Show returns, although the start event waits for a frame.
  ASSERT_NE(Ad(), nullptr);
  auto* look = Ad()->GetComponent<platform::Visual>();
  EXPECT_EQ(look->look, "ad.interstitial");
  EXPECT_EQ(look->width, 1280.0f);
  EXPECT_EQ(look->height, 720.0f);
  EXPECT_NE(E().Find("adCloseButton", false), nullptr);
  Frames(1);
  EXPECT_EQ(r.Take(), Events{std::string("start ") + kAd});
  // The game freezes time while the ad shows; the ad's own clock runs on.
  E().SetTimeScale(0);
  Press("adInterstitial");
  // Stops half a second short of the ad's length; the further 0.6 s below takes the total at least
  // 0.1 s past it.
  Run(platform::LocalTestAdService::kShowSeconds - 0.5f);
  EXPECT_EQ(r.Take(), Events{std::string("click ") + kAd});
  EXPECT_TRUE(ads.Showing());
  Run(0.6f);
  EXPECT_EQ(r.Take(), Events{std::string("complete ") + kAd + " completed"});
  EXPECT_FALSE(ads.Showing());
  Frames(1);
  EXPECT_EQ(E().Find("adInterstitial", true), nullptr);
}

TEST_F(LocalTestAdServiceTest, ClosingTheAdEndsItAsSkippedAndALoadServesOneShow) {
  Initialised();
  Loaded();
  ads.Show(kAd, &r);
  // Pressed before any frame has run, so start and complete arrive together and their order is
  // checked too.
  Press("adCloseButton");
  Frames(1);
  EXPECT_EQ(r.Take(), (Events{std::string("start ") + kAd, std::string("complete ") + kAd + " skipped"}));
  // The first show used up the only load, so this one is refused.
  ads.Show(kAd, &r);
  Frames(1);
  EXPECT_EQ(r.Take(), Events{std::string("show failed ") + kAd + " NOT_READY"});
}

TEST_F(LocalTestAdServiceTest, OneShowAtATime) {
  Initialised();
  ads.Load(kAd, &r);
  // Both units are loaded, so the second show can fail only because the first is still up, not for
  // want of a load.
  ads.Load("Interstitial_iOS", &r);
  Run(0.6f);
  r.Take();
  ads.Show(kAd, &r);
  ads.Show("Interstitial_iOS", &r);
  Frames(1);
  EXPECT_EQ(r.Take(), (Events{std::string("start ") + kAd, "show failed Interstitial_iOS ALREADY_SHOWING"}));
}

TEST_F(LocalTestAdServiceTest, TheDriversFailureModes) {
  Initialised();
  ads.SetMode(Mode::kNoFill);
  ads.Load(kAd, &r);
  std::string bannerError;
  ads.LoadBanner(
      "Banner_Android", [] {}, [&](const std::string& m) { bannerError = m; });
  Run(0.6f);
  EXPECT_EQ(r.Take(), Events{std::string("load failed ") + kAd + " NO_FILL"});
  // A banner's failure goes to its own callback and not to the recorder, which is why the list
  // above holds one event.
  EXPECT_NE(bannerError.find("Banner_Android"), std::string::npos);

  ads.SetMode(Mode::kShowFails);
  // In this mode loading still works; the failure appears at Show, and no overlay is left behind.
  Loaded();
  ads.Show(kAd, &r);
  Frames(1);
  EXPECT_EQ(r.Take(), Events{std::string("show failed ") + kAd + " VIDEO_PLAYER_ERROR"});
  EXPECT_EQ(Ad(), nullptr);

  ads.SetMode(Mode::kNormal);
  Loaded();
}

TEST_F(LocalTestAdServiceTest, TheBannerStandsAtTheTopCentreAcrossScenesUntilHidden) {
  Initialised();
  bool loaded = false;
  ads.SetBannerPosition(platform::BannerPosition::kTopCenter);
  ads.LoadBanner(
      "Banner_Android", [&] { loaded = true; }, [](const std::string&) {});
  Run(0.6f);
  ASSERT_TRUE(loaded);
  ads.ShowBanner("Banner_Android");
  auto* banner = E().Find("adBanner", false);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->GetComponent<platform::Visual>()->look, "ad.banner");
  // 640 is half of the 1280 width that the full-screen ad covers.
  EXPECT_EQ(banner->localPosition.x, 640.0f);
  EXPECT_LT(banner->localPosition.y, 100.0f);
  // The scene builds nothing, so a banner found after the load must have survived the scene
  // change.
  const platform::SceneCatalog::ScopedOverride empty("AdTestEmpty", [](platform::Engine&) {});
  Load("AdTestEmpty");
  EXPECT_NE(E().Find("adBanner", false), nullptr);
  ads.HideBanner();
  EXPECT_EQ(E().Find("adBanner", false), nullptr);
  // Hiding keeps the loaded banner: it can be shown again without another LoadBanner.
  ads.ShowBanner("Banner_Android");
  EXPECT_NE(E().Find("adBanner", false), nullptr);
}

TEST_F(LocalTestAdServiceTest, AListenerThatIsGoneHearsNothing) {
  Initialised();
  ads.Load(kAd, &r);
  // Marks the listener as gone while r itself lives on, so its event list can still be read to
  // show that the answer was dropped.
  r.alive.reset();
  Run(0.6f);
  EXPECT_TRUE(r.events.empty());
}

}  // namespace
