/*
 * Checks how the mode select screen puts an interstitial between the online button and the online
 * flow. The usual path is tap, load, show, then the swipe to the player select, with the fake
 * service answering each step on the test's command. `adPlayed` on the game manager ties the
 * visits together: a completed ad sets it and later entries skip the ad, while a failure leaves it
 * false. Whatever the service does, the player must get online with time and music running again.
 */
#include "ads/mode_select_ads_initializer.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "menus/menu_fixture.h"

namespace {

using Kind = platform::FakeAdService::Kind;

class ModeSelectAdsTest : public menus_test::MenuTest {
 protected:
  // Also serves as a fresh visit in the middle of a test. It starts the music so that pausing it
  // can be observed, and empties the log so that later checks see only new lines.
  void Open() {
    Load("ModeSelect");
    Frames(1);
    core::AudioManager::instance.get(E())->PlayMainMenuMusic();
    NewLog();
  }
  void SetUp() override { Open(); }
  core::GameManager& Gm() { return *core::GameManager::_instance.get(E()); }
  // Taps online and answers the load; returns the show call.
  std::size_t LoadedAndShown() {
    Tap("onlineButton");
    auto load = ads.LastCall(Kind::kLoad);
    EXPECT_TRUE(load.has_value());
    ads.SucceedLoad(*load);
    Frames(1);
    auto show = ads.LastCall(Kind::kShow);
    EXPECT_TRUE(show.has_value());
    // The fatal assertions can't be used in a function that returns a value, so a missing show is
    // reported above and 0 is returned in its place.
    return show.value_or(0);
  }
  // Call this once the ad is settled or skipped: both panels must be hidden before the swipe ends,
  // and only the end of the swipe changes the scene. It leaves mode select, so a test that goes on
  // must call `Open` again.
  void ExpectOnlineFlowAfterSwipe() {
    EXPECT_FALSE(Active("loadingScreen"));
    EXPECT_FALSE(Active("buttonsPanel"));
    FinishSwipe();
    EXPECT_EQ(E().CurrentSceneName(), "OnlinePlayerSelect");
  }
};

TEST_F(ModeSelectAdsTest, InitialisesOnEveryVisitWithThePlatformsGameId) {
  ASSERT_EQ(ads.Count(Kind::kInitialize), 1u);
  EXPECT_EQ(ads.calls()[0].gameId, "sword-duel-android");
  EXPECT_TRUE(ads.calls()[0].testMode);
  ads.CompleteInitialization(0);
  Frames(1);
  EXPECT_TRUE(Has(NewLog(), "Ads initialization complete."));
  device.SetIPhone(true);
  Open();
  ASSERT_EQ(ads.Count(Kind::kInitialize), 2u);  // again, though already initialised
  EXPECT_EQ(ads.calls().back().gameId, "sword-duel-ios");
  EXPECT_EQ(The<ads::ModeSelect_AdsInitializer>()._gameId, "sword-duel-ios");
}

TEST_F(ModeSelectAdsTest, TheFirstOnlineEntryShowsTheInterstitialWhileTimeStandsStill) {
  Tap("onlineButton");
  EXPECT_TRUE(Active("loadingScreen"));
  EXPECT_FALSE(Active("buttonsPanel"));
  EXPECT_FALSE(Active("menuCharacter"));
  auto load = ads.LastCall(Kind::kLoad);
  ASSERT_TRUE(load.has_value());
  EXPECT_EQ(ads.calls()[*load].placementId, "Interstitial_Android");
  // The loading screen stays while the ad loads.
  Run(2.0f);
  EXPECT_TRUE(Active("loadingScreen"));
  EXPECT_EQ(E().CurrentSceneName(), "ModeSelect");

  ads.SucceedLoad(*load);
  Frames(1);
  EXPECT_TRUE(Has(NewLog(), "AdsAdLoaded"));
  auto show = ads.LastCall(Kind::kShow);
  ASSERT_TRUE(show.has_value());
  EXPECT_EQ(ads.calls()[*show].placementId, "Interstitial_Android");
  ads.StartShow(*show);
  ads.ClickShow(*show);
  Frames(1);
  auto log = NewLog();
  EXPECT_TRUE(Has(log, "AdsShowStart"));
  EXPECT_TRUE(Has(log, "AdsShowClick"));
  EXPECT_EQ(E().timeScale(), 0.0f);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(core::AudioManager::instance.get(E())->mainMenuMusic->state(), platform::AudioSource::State::kPaused);
  const double gameTime = E().time();
  // Three seconds of frames pass with the time scale at 0, so game time must be exactly what it
  // was, not just close to it.
  Run(3.0f);
  EXPECT_EQ(E().time(), gameTime);
  // Starting and clicking the ad don't count as having played it; only completion does.
  EXPECT_FALSE(Gm().adPlayed);

  ads.CompleteShow(*show);
  Frames(1);
  EXPECT_TRUE(Has(NewLog(), "AdsShowComplete"));
  EXPECT_EQ(E().timeScale(), 1.0f);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_TRUE(Gm().adPlayed);
  ExpectOnlineFlowAfterSwipe();
}

TEST_F(ModeSelectAdsTest, EveryCompletionStateCountsAsCompleted) {
  for (auto state : {platform::AdShowCompletionState::kSkipped, platform::AdShowCompletionState::kUnknown,
                     platform::AdShowCompletionState::kCompleted}) {
    // The previous pass set the flag, and with it still set the tap would go straight on without
    // loading an ad.
    Gm().adPlayed = false;
    Open();
    auto show = LoadedAndShown();
    ads.StartShow(show);
    ads.CompleteShow(show, state);
    Frames(1);
    EXPECT_TRUE(Gm().adPlayed);
    EXPECT_EQ(E().timeScale(), 1.0f);
    ExpectOnlineFlowAfterSwipe();
  }
}

TEST_F(ModeSelectAdsTest, TheSecondEntryOfARunGoesStraightOn) {
  auto show = LoadedAndShown();
  ads.StartShow(show);
  ads.CompleteShow(show);
  Frames(1);
  ExpectOnlineFlowAfterSwipe();
  Open();
  // Counted after reopening and before the tap, so that the comparison covers this tap alone.
  const auto loads = ads.Count(Kind::kLoad);
  Tap("onlineButton");
  EXPECT_EQ(ads.Count(Kind::kLoad), loads);
  EXPECT_FALSE(Active("loadingScreen"));
  ExpectOnlineFlowAfterSwipe();
}

TEST_F(ModeSelectAdsTest, AFailedLoadGoesOnToTheOnlineFlowAndTriesAgainNextTime) {
  Tap("onlineButton");
  ads.FailLoad(*ads.LastCall(Kind::kLoad), platform::AdLoadError::kNoFill, "nothing to show");
  Frames(1);
  EXPECT_TRUE(Has(NewLog(), "Error showing Ad Unit Interstitial_Android: NO_FILL - nothing to show"));
  EXPECT_EQ(E().timeScale(), 1.0f);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_FALSE(Gm().adPlayed);
  ExpectOnlineFlowAfterSwipe();
  Open();
  Tap("onlineButton");
  // One load from the failed attempt and one from this tap: a failure must not use up the ad of
  // the run.
  EXPECT_EQ(ads.Count(Kind::kLoad), 2u);
}

TEST_F(ModeSelectAdsTest, AFailedShowGoesOnWithTimeAndMusicRestored) {
  // A show can fail before it starts, when time was never stopped, or after, when the scale is 0
  // and has to return to 1. The flag stays false in both passes, so the second one loads an ad
  // without a reset.
  for (bool afterStart : {false, true}) {
    Open();
    auto show = LoadedAndShown();
    if (afterStart) {
      ads.StartShow(show);
      Frames(1);
      ASSERT_EQ(E().timeScale(), 0.0f);
    }
    ads.FailShow(show, platform::AdShowError::kVideoPlayerError, "broken");
    Frames(1);
    EXPECT_TRUE(Has(NewLog(), "AdsShowFailure"));
    EXPECT_EQ(E().timeScale(), 1.0f) << afterStart;
    EXPECT_TRUE(MusicPlaying()) << afterStart;
    EXPECT_FALSE(Gm().adPlayed);
    ExpectOnlineFlowAfterSwipe();
  }
}

TEST_F(ModeSelectAdsTest, WithoutAnAdServiceThePlayerStillGetsOnline) {
  E().Provide<platform::AdService>(static_cast<platform::AdService*>(nullptr));
  NewLog();
  // The scene from `SetUp` came up while the fake was still provided, so it is loaded again to
  // start without a service.
  Load("ModeSelect");
  Frames(1);
  EXPECT_TRUE(Has(NewLog(), "Ads initialization failed: INTERNAL_ERROR - no advertising service"));
  // No answer is given after this tap, so the online flow has to begin from the tap itself.
  Tap("onlineButton");
  ExpectOnlineFlowAfterSwipe();
}

TEST_F(ModeSelectAdsTest, EventsAfterTheScreenWasLeftReachNobody) {
  Tap("onlineButton");
  auto load = *ads.LastCall(Kind::kLoad);
  Load("MainMenu");
  // The load succeeds only after its screen is gone. If the answer still reached the old
  // component, a show would be requested over the main menu.
  ads.SucceedLoad(load);
  Frames(2);
  EXPECT_EQ(ads.Count(Kind::kShow), 0u);
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
}

}  // namespace
