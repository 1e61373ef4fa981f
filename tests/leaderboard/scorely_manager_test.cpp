/*
 * Follows the score manager from the login it starts by itself to the report and the fetch behind
 * it. SetUp runs one frame, which leaves that login as the one recorded call, still unanswered. A
 * successful answer sends the streak and asks for the top list; a failed one sends nothing
 * further.
 */
#include "leaderboard/scorely_manager.h"

#include <gtest/gtest.h>

#include "leaderboard_fixture.h"
#include "scenes/scene_kit.h"

namespace leaderboard_test {
namespace {

class ScorelyManagerTest : public LeaderboardTest {
 protected:
  void SetUp() override {
    // The reported streak is read from this object, so it has to exist before a login is answered.
    scenes::Place(E(), "GameManager", nullptr).AddComponent<core::GameManager>();
    manager = &scenes::Place(E(), "scorely", nullptr).AddComponent<leaderboard::ScorelyManager>();
    Frames(1);
  }
  leaderboard::ScorelyManager* manager = nullptr;
};

TEST_F(ScorelyManagerTest, LogsInWithoutInfoRequestParameters) {
  ASSERT_EQ(backend.calls().size(), 1u);
  EXPECT_EQ(backend.calls()[0].kind, Kind::kLogin);
  EXPECT_EQ(backend.calls()[0].login.customId, device.UniqueIdentifier());
  EXPECT_TRUE(backend.calls()[0].login.createAccount);
  EXPECT_FALSE(backend.calls()[0].login.infoRequestParameters.has_value());
}

TEST_F(ScorelyManagerTest, ReportsTheStreakAndFetchesTheTopTenWhichItOnlyLogs) {
  // Set after the login went out but before its answer. A report of 12 therefore shows that the
  // streak is read when the answer arrives.
  GM().wins = 12;
  AnswerLogin(Account("acc-me", std::nullopt, /*withProfile=*/false));
  EXPECT_TRUE(manager->loginSuccess);
  ASSERT_EQ(Count(Kind::kUpdateStatistics), 1u);
  EXPECT_EQ(backend.calls()[Last(Kind::kUpdateStatistics)].statistics[0].statisticName, "SHIKATSUwins");
  EXPECT_EQ(backend.calls()[Last(Kind::kUpdateStatistics)].statistics[0].value, 12);
  ASSERT_EQ(Count(Kind::kGetLeaderboard), 1u);
  const auto& top = backend.calls()[Last(Kind::kGetLeaderboard)].leaderboard;
  EXPECT_EQ(top.statisticName, "SHIKATSUwins");
  EXPECT_EQ(top.startPosition, 0);
  EXPECT_EQ(top.maxResultsCount, 10);

  platform::LeaderboardResult result;
  result.entries = {Entry(0, "acc-a", "Aki", 40), Entry(1, "acc-me", std::nullopt, 12)};
  // The list is answered before the report, and the expected log follows that order.
  backend.SucceedLeaderboard(Last(Kind::kGetLeaderboard), result);
  backend.SucceedStatistics(Last(Kind::kUpdateStatistics));
  Frames(1);
  EXPECT_EQ(device.LogLines(), (std::vector<std::string>{"Successful login/account create!", "0 acc-a 40",
                                                         "1 acc-me 12", "Successfull leaderboard sent"}));
  Frames(10);
  // Login, report and fetch make three; the extra frames show that none of them is repeated.
  EXPECT_EQ(backend.calls().size(), 3u);
}

TEST_F(ScorelyManagerTest, AfterAFailedLoginReportsAndFetchesNothing) {
  FailLogin();
  Frames(30);
  EXPECT_FALSE(manager->loginSuccess);
  EXPECT_EQ(backend.calls().size(), 1u);
  ASSERT_EQ(device.LogLines().size(), 2u);
  EXPECT_EQ(device.LogLines()[0], "Error while loggin in/creating account!");
}

}  // namespace
}  // namespace leaderboard_test
