/*
 * Checks the connect menu's banner placement against a fake ad service that records each call and
 * answers only when the test tells it to. A test opens the scene, picks a recorded call by its
 * index, answers it with success or failure, runs a frame and then reads the log and the service's
 * state. Whether the service counts as initialised has to be settled before the scene opens,
 * because that decides which call comes first.
 */
#include "ads/connect_menu_banner_ads.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "menus/menu_fixture.h"
#include "scenes/scene_kit.h"

namespace {

using Kind = platform::FakeAdService::Kind;

// Until the connect menu exists, the banner placement stands on a bare scene.
class BannerTest : public menus_test::MenuTest {
 protected:
  // As a member with an initialiser, the override is in place before a test body runs, so `Open`
  // can load the scene by name.
  platform::SceneCatalog::ScopedOverride scene{
      "TestConnectMenu", [](platform::Engine& e) {
        scenes::Place(e, "GameManager", nullptr).AddComponent<core::GameManager>();
        core::PlaceAudioManager(e);
        auto& banner = scenes::Place(e, "bannerAds", nullptr).AddComponent<ads::ConnectMenu_BannerAds>();
        banner._androidGameId = "game-android";
        banner._iOSGameId = "game-ios";
      }};
  void Open() {
    Load("TestConnectMenu");
    Frames(1);
  }
};

TEST_F(BannerTest, AnInitialisedServiceLoadsTheBannerAtOnceWithoutASecondInitialisation) {
  ads.initialized = true;
  Open();
  EXPECT_EQ(ads.Count(Kind::kInitialize), 0u);
  ASSERT_EQ(ads.Count(Kind::kLoadBanner), 1u);
  // Index 0 is the banner load itself, since no initialise call was recorded before it.
  EXPECT_EQ(ads.calls()[0].placementId, "Banner_Android");
  EXPECT_EQ(ads.bannerPosition, platform::BannerPosition::kTopCenter);
  EXPECT_EQ(NewLog(), std::vector<std::string>{"LoadBannerAd"});
  ads.SucceedBanner(0);
  Frames(1);
  // Reading the log also uses it up: "LoadBannerAd" was taken by the check above and must not be
  // expected again.
  EXPECT_EQ(NewLog(), (std::vector<std::string>{"BannerAdLoaded", "ShowAdBanner"}));
  EXPECT_TRUE(ads.bannerShown);
  EXPECT_EQ(ads.shownBannerPlacement, "Banner_Android");
}

TEST_F(BannerTest, OtherwiseItInitialisesFirstAndLoadsTheBannerWhenThatCompletes) {
  device.SetIPhone(true);
  Open();
  ASSERT_EQ(ads.Count(Kind::kInitialize), 1u);
  EXPECT_EQ(ads.calls()[0].gameId, "game-ios");
  EXPECT_FALSE(ads.calls()[0].testMode);
  // The banner must not be requested until the initialisation has been answered.
  EXPECT_EQ(ads.Count(Kind::kLoadBanner), 0u);
  ads.CompleteInitialization(0);
  Frames(1);
  EXPECT_EQ(NewLog(), (std::vector<std::string>{"Ads initialization complete.", "LoadBannerAd"}));
  auto load = ads.LastCall(Kind::kLoadBanner);
  ASSERT_TRUE(load.has_value());
  EXPECT_EQ(ads.calls()[*load].placementId, "Banner_iOS");
}

TEST_F(BannerTest, FailuresAreOnlyLogged) {
  Open();
  ads.FailInitialization(0, platform::AdInitializationError::kInvalidArgument, "bad id");
  Frames(1);
  EXPECT_EQ(NewLog(), std::vector<std::string>{"Ads initialization failed: INVALID_ARGUMENT - bad id"});
  EXPECT_EQ(ads.Count(Kind::kLoadBanner), 0u);
  // The failed initialisation requested no banner, so the test asks for one by hand to reach the
  // second kind of failure.
  The<ads::ConnectMenu_BannerAds>().LoadBannerAd();
  ads.FailBanner(*ads.LastCall(Kind::kLoadBanner), "no fill");
  Frames(1);
  EXPECT_EQ(NewLog(), (std::vector<std::string>{"LoadBannerAd", "BannerLoadError: no fill"}));
  EXPECT_FALSE(ads.bannerShown);
}

TEST_F(BannerTest, HideKeepsTheBannerAndABannerAnsweredAfterTheMenuWasLeftIsIgnored) {
  ads.initialized = true;
  Open();
  ads.SucceedBanner(0);
  Frames(1);
  ASSERT_TRUE(ads.bannerShown);
  The<ads::ConnectMenu_BannerAds>().HideBannerAd();
  EXPECT_FALSE(ads.bannerShown);

  Open();
  // The second visit made a load of its own. The last call is that unanswered one, not the banner
  // already shown.
  auto load = *ads.LastCall(Kind::kLoadBanner);
  Load("MainMenu");
  // Drops the lines written so far, so that the check below sees only what the late answer causes.
  NewLog();
  ads.SucceedBanner(load);
  Frames(1);
  EXPECT_TRUE(NewLog().empty());
  EXPECT_FALSE(ads.bannerShown);
}

TEST_F(BannerTest, AnInterstitialOverTheConnectMenuFreezesPlayAndPausesTheMusic) {
  ads.initialized = true;
  Open();
  // The music has to be playing first, or finding it silent during the ad would prove nothing.
  core::AudioManager::instance.get(E())->PlayMainMenuMusic();
  auto& banner = The<ads::ConnectMenu_BannerAds>();
  banner.LoadInterstitialAd();
  ads.SucceedLoad(*ads.LastCall(Kind::kLoad));
  Frames(1);
  // Nobody asks for the show here: the placement requests it by itself once the load succeeds.
  auto show = *ads.LastCall(Kind::kShow);
  ads.StartShow(show);
  Frames(1);
  EXPECT_EQ(E().timeScale(), 0.0f);
  EXPECT_FALSE(MusicPlaying());
  ads.CompleteShow(show);
  Frames(1);
  EXPECT_EQ(E().timeScale(), 1.0f);
  EXPECT_TRUE(MusicPlaying());
}

}  // namespace
