/*
 * Drives the screen shown after an online match against a fake backend, checking what it displays,
 * what it sends and where its buttons lead. A shared helper fills the game manager with a known
 * record and only then loads the screen, so the expected numbers follow from those values. The
 * backend answers only when a test tells it to, and a frame has to run after each answer before
 * the labels are read.
 */
#include "online/online_match_results_controller.h"

#include <gtest/gtest.h>

#include "online_fixture.h"
#include "platform/ui/text_label.h"

namespace {

using online_testing::OnlineTest;

class OnlineResultsTest : public OnlineTest {
 protected:
  void ShowResults(bool won) {
    PlaceManagers();
    Frames(1);  // the record has read the stored settings
    // Set after the frame above, since reading the stored settings later would overwrite these
    // values, and before the load, so the screen starts with them.
    GM().win = won;
    GM().onlineWinStreak = won ? 1 : 0;
    GM().onlineLifetimeWins = 4;
    GM().onlineLifetimeLosses = 2;
    Load("OnlineMatchResults");
    Frames(1);
  }
};

TEST_F(OnlineResultsTest, AWinnerSeesTheRecordAndTheThreeStatisticsGoInOrder) {
  ShowResults(true);
  EXPECT_TRUE(Shown("winText"));
  EXPECT_TRUE(Shown("nextButton"));
  EXPECT_FALSE(Shown("loseText"));
  EXPECT_EQ(E().Find("winStreakNumber")->GetComponent<platform::TextLabel>()->text, "1");
  EXPECT_EQ(E().Find("winsNumber")->GetComponent<platform::TextLabel>()->text, "4");
  EXPECT_EQ(E().Find("lossesNumber")->GetComponent<platform::TextLabel>()->text, "2");
  backend.SucceedLogin(0, platform::LoginResult{"acc", false, std::nullopt});
  Frames(1);
  // Call 0 is the login answered above; the loop below reads calls 1 to 3, each carrying a single
  // statistic.
  ASSERT_EQ(backend.calls().size(), 5u);
  // ShowResults sets only the current streak, so a highest streak of 1 comes from this win.
  const std::pair<const char*, int> expected[] = {
      {"Online_Lifetime_Wins", 4}, {"Online_Highest_Win_Streak", 1}, {"Online_Lifetime_Losses", 2}};
  for (int i = 0; i < 3; ++i) {
    const auto& stats = backend.calls()[static_cast<std::size_t>(i + 1)].statistics;
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].statisticName, expected[i].first);
    EXPECT_EQ(stats[0].value, expected[i].second);
  }
  E().FindFirst<online::Online_MatchResultsController>()->Next();
  // Leaves time for the scene change, which is not complete as soon as Next returns.
  Run(0.6f);
  EXPECT_EQ(E().CurrentSceneName(), "OnlineWinStreakLeaderboard");
}

// The rating is the backend's: a dash until it tells one, and while the
// player has none (listed with 0) or the request fails.
TEST_F(OnlineResultsTest, TheRatingIsTheOneTheBackendHolds) {
  struct Case {
    const char* what;
    std::optional<platform::LeaderboardResult> reply;
    const char* shown;
  };
  // In the first case Aki's 1600 is listed ahead of acc's 1516, so taking the first row would
  // fail.
  const Case cases[] = {
      {"rated", platform::LeaderboardResult{{{3, "Aki", "other", 1600}, {4, "Ben", "acc", 1516}}}, "1516"},
      {"not rated yet", platform::LeaderboardResult{{{0, "Ben", "acc", 0}}}, "-"},
      {"only another player's", platform::LeaderboardResult{{{0, "Aki", "other", 1600}}}, "-"},
      {"failed", std::nullopt, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loads the screen anew for each case, so the 1516 of the first must not linger where a dash
    // is expected.
    ShowResults(true);
    AnswerRatingBoard(c.reply);
    EXPECT_EQ(E().Find("ratingNumber")->GetComponent<platform::TextLabel>()->text, c.shown);
  }
}

// The relay's report of the match may land after the first answer: the
// screen asks once more and shows the moved rating.
TEST_F(OnlineResultsTest, TheRatingIsAskedAgainForTheWitnessedMatch) {
  ShowResults(true);
  backend.SucceedLogin(*backend.LastCall(platform::FakeBackendService::Kind::kLogin),
                       platform::LoginResult{"acc", false, std::nullopt});
  Frames(1);
  const auto first = backend.LastCall(platform::FakeBackendService::Kind::kGetLeaderboardAroundPlayer);
  ASSERT_TRUE(first);
  backend.SucceedLeaderboard(*first, platform::LeaderboardResult{{{4, "Ben", "acc", 1500}}});
  Frames(1);
  EXPECT_EQ(E().Find("ratingNumber")->GetComponent<platform::TextLabel>()->text, "1500");
  Run(E().FindFirst<online::Online_MatchResultsController>()->ratingRefreshTime + 0.1f);
  const auto second = backend.LastCall(platform::FakeBackendService::Kind::kGetLeaderboardAroundPlayer);
  ASSERT_TRUE(second);
  // Without a new request LastCall would return the first one again, so differing indices prove
  // the screen asked twice.
  ASSERT_NE(*second, *first);
  backend.SucceedLeaderboard(*second, platform::LeaderboardResult{{{3, "Ben", "acc", 1516}}});
  Frames(1);
  EXPECT_EQ(E().Find("ratingNumber")->GetComponent<platform::TextLabel>()->text, "1516");
}

TEST_F(OnlineResultsTest, ALoserOnlyHasTheWayBackToTheLobby) {
  ShowResults(false);
  EXPECT_FALSE(Shown("nextButton"));
  EXPECT_TRUE(Shown("loseText"));
  E().FindFirst<online::Online_MatchResultsController>()->Exit();
  Run(0.6f);
  EXPECT_EQ(E().CurrentSceneName(), "ConnectMenu");
}

TEST_F(OnlineResultsTest, EveryThirdResultsScreenLoadsAnInterstitial) {
  PlaceManagers();
  // The manager is placed once and keeps its count across loads: 1, 2, 0, then 1, 2, 0 again.
  for (int shown = 1; shown <= 6; ++shown) {
    Load("OnlineMatchResults");
    Frames(1);
    EXPECT_EQ(GM().numberOfOnlineMatchesPlayed, shown % 3) << shown;
  }
}

}  // namespace
