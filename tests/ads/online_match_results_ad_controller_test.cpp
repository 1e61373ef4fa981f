/*
 * Checks the interstitial of the online results screen, again with a fake service that answers on
 * command. The controller acts only when told that results are shown or when asked for a load; a
 * successful load leads on to the show. The count of matches lives on the game manager, which lets
 * it run on across the scene loads that replace the controller.
 */
#include "ads/online_match_results_ad_controller.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "menus/menu_fixture.h"
#include "scenes/scene_kit.h"

namespace {

using Kind = platform::FakeAdService::Kind;

// Until the online results scene exists, the placement stands on a bare
// scene with the persistent managers.
class ResultsAdTest : public menus_test::MenuTest {
 protected:
  // The scene override below is a member and so already exists when this runs; the load by name
  // depends on it.
  void SetUp() override {
    Load("TestOnlineResults");
    Frames(1);
  }
  platform::SceneCatalog::ScopedOverride scene{
      "TestOnlineResults", [](platform::Engine& e) {
        scenes::Place(e, "GameManager", nullptr).AddComponent<core::GameManager>();
        core::PlaceAudioManager(e);
        scenes::Place(e, "ads", nullptr).AddComponent<ads::Online_MatchResults_AdController>();
      }};
  ads::Online_MatchResults_AdController& Ads() { return The<ads::Online_MatchResults_AdController>(); }
  core::GameManager& Gm() { return *core::GameManager::_instance.get(E()); }
};

TEST_F(ResultsAdTest, DoesNothingOnCreationAndNeverInitialisesTheService) {
  // The scene has been up for a frame by now, so an automatic load or initialisation would have
  // been recorded.
  EXPECT_TRUE(ads.calls().empty());
  EXPECT_TRUE(Ads()._testMode);
}

TEST_F(ResultsAdTest, EveryThirdResultsScreenLoadsAnInterstitial) {
  const std::size_t loadsAfter[] = {0, 0, 1, 1, 1, 2, 2};
  // The count runs 1, 2 and back to 0, and the screen that brings it to 0 is the one that loads.
  // Screens 3 and 6 do so, which makes two loads after seven screens.
  const int countAfter[] = {1, 2, 0, 1, 2, 0, 1};
  for (int screen = 0; screen < 7; ++screen) {
    Load("TestOnlineResults");  // a new results screen each time
    Frames(1);
    Ads().OnlineResultsShown();
    EXPECT_EQ(ads.Count(Kind::kLoad), loadsAfter[screen]) << "screen " << screen + 1;
    EXPECT_EQ(Gm().numberOfOnlineMatchesPlayed, countAfter[screen]) << "screen " << screen + 1;
  }
  EXPECT_EQ(ads.calls()[*ads.LastCall(Kind::kLoad)].placementId, "Interstitial_Android");
}

TEST_F(ResultsAdTest, TheShowFreezesPlayAndStopsTheSoundUntilItCompletes) {
  core::AudioManager::instance.get(E())->PlayMainMenuMusic();
  // A second sound besides the music shows that the ad silences more than the menu theme.
  core::AudioManager::instance.get(E())->murmer01->Play();
  device.SetIPhone(true);
  Ads().LoadInterstitialAd();
  auto load = *ads.LastCall(Kind::kLoad);
  EXPECT_EQ(ads.calls()[load].placementId, "Interstitial_iOS");
  ads.SucceedLoad(load);
  Frames(1);
  auto show = *ads.LastCall(Kind::kShow);
  ads.StartShow(show);
  Frames(1);
  EXPECT_EQ(E().timeScale(), 0.0f);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_FALSE(core::AudioManager::instance.get(E())->murmer01->isPlaying());
  // A skipped ad must release the game just as a watched one does.
  ads.CompleteShow(show, platform::AdShowCompletionState::kSkipped);
  Frames(1);
  EXPECT_EQ(E().timeScale(), 1.0f);
  // Read once and kept, because a second read would no longer return these lines.
  auto log = NewLog();
  for (const char* line : {"AdsAdLoaded", "AdsShowStart", "AdsShowComplete"}) EXPECT_TRUE(Has(log, line)) << line;
}

TEST_F(ResultsAdTest, FailuresAreLoggedAndABrokenShowDoesNotLeaveTheGameFrozen) {
  Ads().LoadInterstitialAd();
  ads.FailLoad(*ads.LastCall(Kind::kLoad), platform::AdLoadError::kInitializeFailed, "not initialised");
  Frames(1);
  EXPECT_TRUE(Has(NewLog(), "Error showing Ad Unit Interstitial_Android: INITIALIZE_FAILED - not initialised"));
  EXPECT_EQ(ads.Count(Kind::kShow), 0u);

  Ads().LoadInterstitialAd();
  ads.SucceedLoad(*ads.LastCall(Kind::kLoad));
  Frames(1);
  auto show = *ads.LastCall(Kind::kShow);
  ads.StartShow(show);
  // No frame runs between start and failure, so both events are pending together and the scale
  // must still end at 1.
  ads.FailShow(show, platform::AdShowError::kInternalError, "gone");
  Frames(1);
  EXPECT_TRUE(Has(NewLog(), "AdsShowFailure"));
  EXPECT_EQ(E().timeScale(), 1.0f);
}

}  // namespace
