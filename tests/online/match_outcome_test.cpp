#include "online/match_outcome.h"

#include <gtest/gtest.h>

#include "online/online_fighters.h"
#include "online/online_timer.h"
#include "online_fixture.h"

namespace {

using online_testing::OnlineTest;

class MatchOutcomeTest : public OnlineTest {};

// Only player one's health decides, seen from each side.
TEST_F(MatchOutcomeTest, RecordsAWinOnOneDeviceAndALossOnTheOther) {
  struct Case {
    int actor;
    int playerOneHealth;
    bool won;
  };
  const Case cases[] = {{1, 2, true}, {1, 0, false}, {2, 0, true}, {2, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "actor " << c.actor << " health " << c.playerOneHealth);
    settings.SetInt("OnlineWinStreak", 0);
    LoadMatch(c.actor);
    GM().onlineWinStreak = 4;
    GM().onlineLifetimeWins = 10;
    GM().onlineLifetimeLosses = 7;
    const int playerTwoHealth = c.playerOneHealth > 0 ? 0 : 2;
    if (c.actor == 2) {
      // The other device decides by the healths player one's device streams.
      platform::GameObject* canvas = Arrive("canvas", 1);
      ASSERT_NE(canvas, nullptr);
      Stream(*canvas, {3.0f, std::int32_t{c.playerOneHealth}, std::int32_t{playerTwoHealth}});
      Frames(1);
    }
    auto& clock = *E().FindFirst<online::Online_Timer>();
    clock.PlayerOneCurrentHealth = c.playerOneHealth;
    clock.PlayerTwoCurrentHealth = playerTwoHealth;
    fake.ClearRequests();
    online::RecordOutcome(clock, &clock, nullptr);
    online::RecordOutcome(clock, &clock, nullptr);  // a second caller changes nothing
    EXPECT_TRUE(clock.matchOver);
    EXPECT_EQ(GM().win, c.won);
    EXPECT_EQ(GM().onlineWinStreak, c.won ? 5 : 0);
    EXPECT_EQ(GM().onlineLifetimeWins, c.won ? 11 : 10);
    EXPECT_EQ(GM().onlineLifetimeLosses, c.won ? 7 : 8);
    EXPECT_EQ(settings.GetInt("OnlineWinStreak"), c.won ? 5 : 0);
    EXPECT_EQ(settings.GetInt(c.won ? "LifetimeWins" : "LifetimeLosses"), c.won ? 11 : 8);
    EXPECT_EQ(fake.Count<platform::request::Disconnect>(), 1u);
    Load("MainMenu");
    fake.Push(platform::event::Disconnected{platform::DisconnectCause::kClientRequest});
    Frames(1);
  }
}

// The other device resolves rounds for itself too; a death of its own
// making ends nothing until player one's device streams the same.
TEST_F(MatchOutcomeTest, TheOtherDeviceRecordsOnlyWhatPlayerOnesDeviceDecided) {
  LoadMatch(2);
  platform::GameObject* canvas = Arrive("canvas", 1);
  ASSERT_NE(canvas, nullptr);
  auto& clock = *E().FindFirst<online::Online_Timer>();
  clock.PlayerTwoCurrentHealth = 0;  // its own, late view of the last exchange
  online::RecordOutcome(clock, &clock, nullptr);
  EXPECT_FALSE(clock.matchOver);
  EXPECT_FALSE(settings.HasKey("OnlineWinStreak"));
  Stream(*canvas, {3.0f, std::int32_t{0}, std::int32_t{1}});  // player one's: player one fell
  Frames(1);
  online::RecordOutcome(clock, &clock, nullptr);
  EXPECT_TRUE(clock.matchOver);
  EXPECT_TRUE(GM().win);
}

}  // namespace
