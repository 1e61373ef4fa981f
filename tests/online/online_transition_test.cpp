#include "online/online_transition.h"

#include <gtest/gtest.h>

#include <functional>

#include "online/match_outcome.h"
#include "online/online_fighters.h"
#include "online/online_timer.h"
#include "online_fixture.h"

namespace {

using online_testing::OnlineTest;
namespace event = platform::event;
namespace request = platform::request;
using platform::DisconnectCause;

class OnlineTransitionTest : public OnlineTest {
 protected:
  // How many of this device's sends carried the clock's stream.
  std::size_t ClockSends() {
    if (!Clock()) return 0;  // the match already hidden
    const platform::ViewKey clock{false, Clock()->gameObject().GetComponent<platform::NetworkView>()->ViewId()};
    std::size_t n = 0;
    for (const auto& batch : fake.Requests<request::SendStreams>()) {
      for (const auto& entry : batch.entries) n += entry.view == clock;
    }
    return n;
  }
};

TEST_F(OnlineTransitionTest, AnOpponentWhoIsOnlyAwayDoesNotEndTheDuel) {
  Duel();
  fake.Push(event::PlayerLeft{2, true});
  Run(3.0f);
  EXPECT_FALSE(Shown("connectionLost"));
  EXPECT_EQ(fake.Count<request::Disconnect>(), 0u);
  ASSERT_NE(Clock(), nullptr);
  EXPECT_TRUE(Clock()->gameObject().activeInHierarchy()) << "the duel goes on with the absent player's last choice";
  EXPECT_EQ(E().CurrentSceneName(), "OnlineArena");
}

TEST_F(OnlineTransitionTest, AnOpponentGoneForGoodShowsTheNoticeAndLeadsBackWithNothingRecorded) {
  Duel();
  fake.Push(event::PlayerLeft{2, true});
  Frames(2);
  fake.Push(event::PlayerLeft{2, false});
  Frames(1);
  EXPECT_TRUE(Shown("connectionLost"));
  EXPECT_FALSE(Shown("p1Controls"));
  EXPECT_EQ(Clock(), nullptr) << "the canvas is hidden";
  EXPECT_EQ(E().FindFirst<online::Online_PlayerOneController>(), nullptr) << "both fighters are hidden";
  EXPECT_EQ(E().FindFirst<online::Online_PlayerTwoController>(), nullptr);
  EXPECT_EQ(fake.Count<request::Disconnect>(), 1u);
  Run(2.1f);
  EXPECT_FALSE(Shown("connectionLost"));
  Run(0.6f);
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
  EXPECT_FALSE(settings.HasKey("OnlineWinStreak"));
  EXPECT_EQ(GM().onlineLifetimeWins + GM().onlineLifetimeLosses, 0);
}

TEST_F(OnlineTransitionTest, AnOpponentLeavingAfterAHealthReachedZeroLeavesTheNormalEnd) {
  Duel();
  Clock()->PlayerTwoCurrentHealth = 0;
  fake.Push(event::PlayerLeft{2, false});
  Frames(2);
  EXPECT_FALSE(Shown("connectionLost"));
  EXPECT_EQ(fake.Count<request::Disconnect>(), 0u);
}

// The other device learns the outcome only from player one's stream, which
// a bad network can lose: player one's device sends it at every tick after
// recording and leaves only when the opponent has gone or the grace is up.
TEST_F(OnlineTransitionTest, PlayerOneStaysAndStreamsTheEndUntilTheOpponentHasGone) {
  int wins = 0;
  for (bool opponentLeaves : {true, false}) {
    SCOPED_TRACE(opponentLeaves ? "the opponent leaves" : "the grace runs out");
    Duel();
    auto& clock = *Clock();
    clock.PlayerTwoCurrentHealth = 0;
    online::RecordOutcome(clock, &clock, &Transition());
    EXPECT_TRUE(GM().win);
    EXPECT_EQ(settings.GetInt("LifetimeWins"), ++wins) << "recorded at once";
    Run(1.0f);
    EXPECT_EQ(fake.Count<request::Disconnect>(), 0u);
    EXPECT_GE(ClockSends(), 15u) << "unchanged, yet sent at every tick";
    EXPECT_EQ(E().CurrentSceneName(), "OnlineArena");
    if (opponentLeaves) {
      fake.Push(event::PlayerLeft{2, true});
      Frames(1);
    } else {
      Run(Transition().endGraceTime - 1.0f + 0.1f);
    }
    EXPECT_EQ(fake.Count<request::Disconnect>(), 1u);
    EXPECT_FALSE(Shown("connectionLost"));
    Run(1.0f);
    EXPECT_EQ(E().CurrentSceneName(), "OnlineMatchResults");
    fake.Push(event::Disconnected{DisconnectCause::kClientRequest});
    Frames(1);
    Load("MainMenu");
  }
}

// Player one's last stream lost, then player one gone for good: this
// device's own resolution of the last exchange is the end, recorded once.
TEST_F(OnlineTransitionTest, PlayerOneGoneAfterTheLastStreamWasLostIsStillTheNormalEnd) {
  LoadMatch(2);
  platform::GameObject* canvas = Arrive("canvas", 1);
  ASSERT_NE(canvas, nullptr);
  Stream(*canvas, {3.0f, std::int32_t{3}, std::int32_t{1}});
  Frames(1);
  Clock()->PlayerTwoCurrentHealth = 0;  // its own resolution; player one's stream of it is lost
  fake.ClearRequests();
  fake.Push(event::PlayerLeft{1, true});
  Run(2.0f);
  EXPECT_FALSE(settings.HasKey("OnlineWinStreak")) << "away is not gone";
  fake.Push(event::PlayerLeft{1, false});
  Frames(1);
  EXPECT_FALSE(Shown("connectionLost"));
  EXPECT_FALSE(GM().win);
  EXPECT_EQ(GM().onlineLifetimeLosses, 1);
  EXPECT_EQ(settings.GetInt("LifetimeLosses"), 1);
  EXPECT_EQ(fake.Count<request::Disconnect>(), 1u);
  Run(2.0f);
  EXPECT_EQ(E().CurrentSceneName(), "OnlineMatchResults");
  EXPECT_EQ(GM().onlineLifetimeLosses, 1) << "once";
}

// Player two's device loses its connection while its own clock resolves the
// last exchange, and player one's stream of it never comes. Player one gone
// for good when it gets back, the room gone, or no way back in time: its own
// resolution is the end, recorded once and said in the log. With both still
// standing on its own clock there is nothing to record: the notice shows.
TEST_F(OnlineTransitionTest, PlayerTwoCutOffAtTheLastExchangeRecordsItsOwnResolution) {
  struct Case {
    const char* name;
    int ownPlayerTwoHealth;
    std::function<void()> afterConnected;  // empty: never connects again
    bool records;
  };
  auto aloneInTheRoom = [this] {
    platform::Room alone = online_testing::DuelRoom();
    alone.players.erase(alone.players.begin());
    fake.Push(event::JoinedRoom{alone, 2, false});
  };
  auto roomGone = [this] {
    fake.Push(event::RoomRequestFailed{event::RequestKind::kJoin, platform::RoomFailure::kNotFound, "no room"});
  };
  const Case cases[] = {
      {"back to a room player one has left", 0, aloneInTheRoom, true},
      {"the room is gone", 0, roomGone, true},
      {"never back", 0, {}, true},
      {"back alone with both standing", 1, aloneInTheRoom, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadMatch(2);
    platform::GameObject* canvas = Arrive("canvas", 1);
    ASSERT_NE(canvas, nullptr);
    Stream(*canvas, {3.0f, std::int32_t{3}, std::int32_t{1}});
    Frames(1);
    Clock()->PlayerTwoCurrentHealth = c.ownPlayerTwoHealth;
    Frames(1);
    device.TakeNewLogLines();
    fake.ClearRequests();
    fake.Push(event::Disconnected{DisconnectCause::kTimeout});
    Frames(1);
    ASSERT_TRUE(Transition().rejoining);
    if (c.afterConnected) {
      fake.Push(event::ConnectedToMaster{});
      Frames(1);
      c.afterConnected();
      Frames(1);
    } else {
      Run(Transition().rejoinTime + 0.5f);
    }
    std::string log;
    for (const auto& line : device.TakeNewLogLines()) log += line + "\n";
    EXPECT_EQ(log.find("recording this device's result") != std::string::npos, c.records) << log;
    EXPECT_EQ(Shown("connectionLost"), !c.records);
    EXPECT_EQ(GM().onlineLifetimeLosses, c.records ? 1 : 0);
    EXPECT_EQ(settings.GetInt("LifetimeLosses"), c.records ? 1 : 0);
    Run(3.0f);
    EXPECT_EQ(E().CurrentSceneName(), c.records ? "OnlineMatchResults" : "MainMenu");
    EXPECT_EQ(GM().onlineLifetimeLosses, c.records ? 1 : 0) << "once";
    GM().onlineLifetimeLosses = 0;
    settings.SetInt("LifetimeLosses", 0);
    fake.Push(event::Disconnected{DisconnectCause::kClientRequest});
    Frames(1);
    Load("MainMenu");
  }
}

// The relay lets a lost connection's slot go only when it notices the loss
// itself, about when this device does: a refused rejoin is tried again
// until the rejoin time is up.
TEST_F(OnlineTransitionTest, ARefusedRejoinIsTriedAgainUntilTheSlotIsFree) {
  Duel();
  fake.Push(event::Disconnected{DisconnectCause::kTimeout});
  Frames(1);
  fake.Push(event::ConnectedToMaster{});
  Frames(1);
  ASSERT_EQ(fake.Count<request::JoinRoom>(), 1u);
  fake.Push(event::RoomRequestFailed{event::RequestKind::kJoin, platform::RoomFailure::kRejoinRefused, "held"});
  Frames(1);
  EXPECT_FALSE(Shown("connectionLost"));
  EXPECT_TRUE(Transition().rejoining);
  Run(Transition().rejoinRetryTime + 0.1f);
  ASSERT_EQ(fake.Count<request::JoinRoom>(), 2u) << "tried again";
  EXPECT_TRUE(fake.Requests<request::JoinRoom>()[1].rejoin);
  fake.Push(event::JoinedRoom{online_testing::DuelRoom(), 1, false});
  Frames(1);
  EXPECT_FALSE(Transition().rejoining);
  EXPECT_FALSE(Shown("connectionLost"));
}

// A device that loses its own connection gets back into its room within the
// rejoin time and finds its objects with their last state.
TEST_F(OnlineTransitionTest, OwnConnectionLostRejoinsTheRoomAndTakesItsStateBack) {
  Duel();
  Clock()->PlayerTwoCurrentHealth = 1;
  const std::vector<platform::StateItem> lastClock = {3.0f, std::int32_t{3}, std::int32_t{1}};
  fake.Push(event::Disconnected{DisconnectCause::kTimeout});
  Frames(1);
  EXPECT_TRUE(Transition().rejoining);
  EXPECT_EQ(fake.Count<request::Connect>(), 1u);
  fake.Push(event::ConnectedToMaster{});
  Frames(1);
  ASSERT_EQ(fake.Count<request::JoinRoom>(), 1u);
  EXPECT_TRUE(fake.Requests<request::JoinRoom>()[0].rejoin);
  EXPECT_EQ(fake.Requests<request::JoinRoom>()[0].name, "duel");

  fake.Push(event::JoinedRoom{online_testing::DuelRoom(), 1, false});
  platform::NetworkedObjectInfo canvas;
  canvas.id = 50;
  canvas.templateName = "canvas";
  canvas.ownerActor = 1;
  fake.Push(event::ObjectCreated{canvas, 0});
  fake.Push(event::StreamReceived{{false, 50}, 0, lastClock});
  Frames(2);
  EXPECT_FALSE(Transition().rejoining);
  ASSERT_NE(Clock(), nullptr);
  EXPECT_EQ(Clock()->PlayerTwoCurrentHealth, 1) << "the room's cache gives the owner its state back";
  Run(Transition().rejoinTime + 1);
  EXPECT_FALSE(Shown("connectionLost"));
}

TEST_F(OnlineTransitionTest, OwnConnectionLostForLongerThanTheRejoinTimeShowsTheNotice) {
  Duel();
  fake.Push(event::Disconnected{DisconnectCause::kTimeout});
  Frames(1);
  // The service never answers again.
  Run(Transition().rejoinTime - 0.5f);
  EXPECT_FALSE(Shown("connectionLost"));
  Run(1.0f);
  EXPECT_TRUE(Shown("connectionLost"));
  Run(3.0f);
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
}

TEST_F(OnlineTransitionTest, ARejoinThatFindsTheOpponentGoneShowsTheNotice) {
  Duel();
  fake.Push(event::Disconnected{DisconnectCause::kTimeout});
  Frames(1);
  fake.Push(event::ConnectedToMaster{});
  Frames(1);
  platform::Room alone = online_testing::DuelRoom();
  alone.players.pop_back();
  fake.Push(event::JoinedRoom{alone, 1, false});
  Frames(1);
  EXPECT_TRUE(Shown("connectionLost"));
}

// Both devices would otherwise stand in the match for good: player one's
// device here waits for player two's fighter, whose character never comes.
TEST_F(OnlineTransitionTest, AMatchStandingWithoutItsPiecesTakesTheNoticeAfterTheStallTime) {
  LoadMatch(1);
  Arrive("playerTwoTimerController", 2);
  Transition().stallTime = 5.0f;
  Run(4.5f);
  EXPECT_FALSE(Shown("connectionLost"));
  EXPECT_EQ(fake.Count<request::Disconnect>(), 0u);
  Run(1.0f);
  EXPECT_TRUE(Shown("connectionLost"));
  EXPECT_EQ(fake.Count<request::Disconnect>(), 1u);
  Run(3.0f);
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
  EXPECT_EQ(GM().onlineLifetimeWins + GM().onlineLifetimeLosses, 0);
}

TEST_F(OnlineTransitionTest, AMatchWithAllItsPiecesOrRejoiningIsNotTakenAsStanding) {
  Duel();
  Transition().stallTime = 2.0f;
  Run(3.0f);
  EXPECT_FALSE(Shown("connectionLost")) << "the rounds run";
  EXPECT_EQ(fake.Count<request::Disconnect>(), 0u);
  // Away and coming back: the pieces go with the room and the rejoin has its own limit.
  fake.Push(event::Disconnected{DisconnectCause::kTimeout});
  Run(Transition().rejoinTime - 1.0f);
  EXPECT_FALSE(Shown("connectionLost"));
}

}  // namespace
