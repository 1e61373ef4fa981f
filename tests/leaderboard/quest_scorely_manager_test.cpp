/*
 * Drives the quest's score manager against the fake backend and device, without a scene or a login
 * beforehand. Each test places the component, acts on it, and reads the backend's recorded calls
 * and the device's log. Replies are given by hand through the index of the call, and frames run
 * afterwards so that their log lines can appear.
 */
#include "leaderboard/quest_scorely_manager.h"

#include <gtest/gtest.h>

#include "leaderboard_fixture.h"
#include "scenes/scene_kit.h"

namespace leaderboard_test {
namespace {

class QuestScorelyManagerTest : public LeaderboardTest {
 protected:
  leaderboard::QuestScorelyManager& Place(const char* name) {
    return scenes::Place(E(), name, nullptr).AddComponent<leaderboard::QuestScorelyManager>();
  }
};

TEST_F(QuestScorelyManagerTest, TheLatestCreatedIsTheInstanceAndItDoesNotLogInByItself) {
  auto& first = Place("first");
  EXPECT_EQ(leaderboard::QuestScorelyManager::instance.get(E()), &first);
  auto& second = Place("second");
  // No frame has run since the second was placed, so the instance is taken over on creation, while
  // the first still exists.
  EXPECT_EQ(leaderboard::QuestScorelyManager::instance.get(E()), &second);
  Frames(30);
  EXPECT_TRUE(backend.calls().empty());
}

TEST_F(QuestScorelyManagerTest, TheNetworkCheckLogsTheWayAndLogsInWhenReachable) {
  struct Case {
    platform::Reachability reachability;
    const char* line;
    bool logsIn;
  };
  const Case cases[] = {{platform::Reachability::kNotReachable, "No internet connection", false},
                        {platform::Reachability::kCarrierData, "Connected via mobile data", true},
                        {platform::Reachability::kLocalNetwork, "Connected via Wi-Fi", true}};
  auto& manager = Place("quest");
  for (const auto& c : cases) {
    // One manager goes through all the cases, so calls and log lines add up and each case compares
    // with the counts before it.
    const std::size_t calls = backend.calls().size();
    const std::size_t logged = device.LogLines().size();
    device.SetReachability(c.reachability);
    ASSERT_TRUE(E().Call(manager, "CheckNetworkStatus"));
    EXPECT_EQ(LogSince(logged), std::vector<std::string>{c.line});
    ASSERT_EQ(backend.calls().size(), calls + (c.logsIn ? 1 : 0)) << c.line;
    if (c.logsIn) {
      EXPECT_EQ(backend.calls().back().kind, Kind::kLogin);
      EXPECT_TRUE(backend.calls().back().login.createAccount);
    }
  }
}

TEST_F(QuestScorelyManagerTest, ReportsOpponentsDefeatedWithoutALoginOfItsOwnAndOnlyLogsReplies) {
  auto& manager = Place("quest");
  Frames(1);
  manager.SendLeaderboard(23);
  ASSERT_EQ(backend.calls().size(), 1u);
  const auto& report = backend.calls()[0].statistics;
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].statisticName, "QuestMode_OpponentsDefeated");
  EXPECT_EQ(report[0].value, 23);
  backend.SucceedStatistics(0);
  Frames(1);
  manager.SendLeaderboard(24);
  // Index 1 is the second report; the first was answered above.
  backend.Fail(1, Unreachable());
  Frames(5);
  EXPECT_EQ(device.LogLines()[0], "Successfull leaderboard sent");
  EXPECT_EQ(device.LogLines()[1], "Error while loggin in/creating account!");
  // One line for the success and two for the failure, of which just the first is compared.
  EXPECT_EQ(device.LogLines().size(), 3u);
  EXPECT_EQ(backend.calls().size(), 2u) << "an error is only logged";
}

}  // namespace
}  // namespace leaderboard_test
