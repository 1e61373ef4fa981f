/*
 * Checks that the fake ad service numbers the calls it receives, lets a test pick an answer by
 * that number, and holds the answer back until Poll. Each test follows that order: call, answer,
 * poll, then compare what the listener or the banner callbacks received.
 */
#include "platform/ads/fake_ad_service.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ad_recorder.h"

namespace {

using platform::FakeAdService;
using Events = std::vector<std::string>;

TEST(FakeAdService, RecordsCallsAndDeliversOnlyWhatTheTestDecidesAtTheNextPoll) {
  FakeAdService ads;
  ads_test::AdRecorder r;
  ads.Initialize("g1", true, &r);
  ads.Load("Interstitial_Android", &r);
  ads.Show("Interstitial_Android", &r);
  ASSERT_EQ(ads.calls().size(), 3u);
  EXPECT_EQ(ads.calls()[0].gameId, "g1");
  EXPECT_TRUE(ads.calls()[0].testMode);
  EXPECT_EQ(*ads.LastCall(FakeAdService::Kind::kShow), 2u);
  // No answer has been chosen yet, so this poll has nothing to deliver.
  ads.Poll();
  EXPECT_TRUE(r.Take().empty());

  // The numbers are positions in calls(): 0 is Initialize, 1 is Load and 2 is Show.
  ads.CompleteInitialization(0);
  ads.SucceedLoad(1);
  ads.StartShow(2);
  ads.ClickShow(2);
  ads.CompleteShow(2, platform::AdShowCompletionState::kSkipped);
  EXPECT_TRUE(r.events.empty());
  // The state waits for Poll too, not just the callback.
  EXPECT_FALSE(ads.IsInitialized());
  ads.Poll();
  EXPECT_EQ(r.Take(), (Events{"init complete", "loaded Interstitial_Android", "start Interstitial_Android",
                              "click Interstitial_Android", "complete Interstitial_Android skipped"}));
  EXPECT_TRUE(ads.IsInitialized());
}

TEST(FakeAdService, AListenerThatIsGoneHearsNothing) {
  FakeAdService ads;
  ads_test::AdRecorder r;
  ads.Load("p", &r);
  ads.SucceedLoad(0);
  // The answer is already queued when the token expires, so the listener's lifetime has to be
  // checked at delivery.
  r.alive.reset();
  ads.Poll();
  EXPECT_TRUE(r.events.empty());
}

TEST(FakeAdService, AnsweringACallOfAnotherKindIsATestError) {
  FakeAdService ads;
  ads_test::AdRecorder r;
  ads.Load("p", &r);
  EXPECT_THROW(ads.StartShow(0), std::logic_error);
  // Only call 0 exists, so 5 is out of range, which throws the same error as a wrong kind.
  EXPECT_THROW(ads.SucceedLoad(5), std::logic_error);
  EXPECT_THROW(ads.SucceedBanner(0), std::logic_error);
}

TEST(FakeAdService, BannerCallbacksAndState) {
  FakeAdService ads;
  std::vector<std::string> got;
  ads.SetBannerPosition(platform::BannerPosition::kTopCenter);
  ads.LoadBanner(
      "Banner_Android", [&] { got.push_back("loaded"); }, [&](const std::string& m) { got.push_back(m); });
  ads.LoadBanner(
      "Banner_Android", [&] { got.push_back("loaded"); }, [&](const std::string& m) { got.push_back(m); });
  // Setting the position takes no number, so the two banner loads are 0 and 1.
  ads.SucceedBanner(0);
  ads.FailBanner(1, "no fill");
  ads.Poll();
  EXPECT_EQ(got, (Events{"loaded", "no fill"}));
  ads.ShowBanner("Banner_Android");
  EXPECT_TRUE(ads.bannerShown);
  ads.HideBanner();
  EXPECT_FALSE(ads.bannerShown);
  EXPECT_EQ(ads.bannerPosition, platform::BannerPosition::kTopCenter);
}

}  // namespace
