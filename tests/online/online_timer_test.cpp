#include "online/online_timer.h"

#include <gtest/gtest.h>

#include "online/online_fighters.h"
#include "online/online_timer_controllers.h"
#include "online_fixture.h"
#include "platform/ui/text_label.h"

namespace {

using online_testing::OnlineTest;
using online_testing::RelayItems;
using platform::StateItem;
using platform::StateStream;

class OnlineTimerTest : public OnlineTest {
 protected:
  online::Online_Timer& Clock() { return *E().FindFirst<online::Online_Timer>(); }
  online::Online_PlayerOneController& P1() { return *E().FindFirst<online::Online_PlayerOneController>(); }
  online::Online_PlayerTwoController* P2() { return E().FindFirst<online::Online_PlayerTwoController>(); }
  // On player one's device: player two's relay arrives with a choice and
  // Hitori, and player two's fighter is created for it.
  platform::GameObject* PlayerTwoArrives(int taunt, int attack) {
    auto* relay = Arrive("playerTwoTimerController", 2);
    Stream(*relay, RelayItems(taunt, attack, 0));
    Frames(2);
    NumberCreations();
    return relay;
  }
  void ToZero() {
    Clock().countdownToCountdown = -1;
    Clock().countdown = 0.01f;
    Frames(1);
  }
};

TEST_F(OnlineTimerTest, StreamsTheCountdownThenBothHealths) {
  LoadMatch(1);
  auto& clock = Clock();
  clock.countdown = 2.5f;
  clock.PlayerOneCurrentHealth = 2;
  clock.PlayerTwoCurrentHealth = 1;
  StateStream out = StateStream::ForWriting();
  clock.OnStateStream(out);
  EXPECT_EQ(out.items(), (std::vector<StateItem>{2.5f, std::int32_t{2}, std::int32_t{1}}));

  StateStream in = StateStream::ForReading({4.0f, std::int32_t{3}, std::int32_t{0}});
  clock.OnStateStream(in);
  EXPECT_FLOAT_EQ(clock.countdown, 4.0f);
  EXPECT_EQ(clock.PlayerOneCurrentHealth, 3);
  EXPECT_EQ(clock.PlayerTwoCurrentHealth, 0);
  EXPECT_FALSE(in.Failed());
}

TEST_F(OnlineTimerTest, StandsStillUntilPlayerTwosRelayAndFighterAreHereThenShowsBothNames) {
  LoadMatch(1);
  const float before = Clock().countdownToCountdown;
  Frames(30);
  EXPECT_FLOAT_EQ(Clock().countdownToCountdown, before) << "no relay of player two yet";
  EXPECT_EQ(E().Find("playerOneText")->GetComponent<platform::TextLabel>()->text, "Aki");
  EXPECT_EQ(E().Find("playerTwoText")->GetComponent<platform::TextLabel>()->text, "Ben");
  // The relay is here, its first stream (with the character) is not: a round
  // run now would resolve with no fighter for player two and never restart.
  auto* relay = Arrive("playerTwoTimerController", 2);
  Frames(30);
  ASSERT_EQ(P2(), nullptr);
  EXPECT_FLOAT_EQ(Clock().countdownToCountdown, before) << "no fighter of player two yet";
  Stream(*relay, RelayItems(0, 2, 0));
  Frames(2);
  ASSERT_NE(P2(), nullptr);
  EXPECT_LT(Clock().countdownToCountdown, before);
  EXPECT_TRUE(Clock().p2HighTaunt);
  EXPECT_TRUE(Clock().p2AttackLow);
  EXPECT_FALSE(Clock().p2AttackMid);
}

// Player one's device resolves with player two's choice as its relay holds
// it at zero; a choice that arrives later does not count for that round.
// On player two's device, player one's fighter struck high and player two's
// mid. A round resolved here whose clips never reset the clock (player one's
// flags overruled them): when player one's stream shows the next round begun,
// this device resolves that round too with no more stream from player one;
// a stream of the same round changes nothing.
TEST_F(OnlineTimerTest, PlayerTwosDeviceResolvesTheNextRoundOnceItBeganOnPlayerOnesClock) {
  for (const float streamed : {5.9f, -0.4f}) {
    SCOPED_TRACE(streamed);
    LoadMatch(2);
    platform::GameObject* canvas = Arrive("canvas", 1);
    ASSERT_NE(canvas, nullptr);
    Arrive("katanaTemplate01", 1);
    Arrive("katanaTemplate02", 1);
    ASSERT_NE(P2(), nullptr);
    E().FindFirst<online::Online_PlayerTwoTimerController>()->P2SelectMidAttack();
    Frames(1);
    auto& clock = Clock();
    clock.countdownToCountdown = -1;
    clock.countdown = -0.5f;
    clock.resultCode01Done = true;
    Stream(*canvas, {streamed, std::int32_t{3}, std::int32_t{3}});
    Frames(1);
    P1().SelectAttack(duel::Height::kHigh);
    Run(7.0f);
    EXPECT_EQ(clock.PlayerOneCurrentHealth, streamed > 0 ? 2 : 3);
    EXPECT_EQ(clock.PlayerTwoCurrentHealth, 3);
    fake.Push(platform::event::Disconnected{platform::DisconnectCause::kClientRequest});
    Frames(1);
    Load("MainMenu");
  }
}

TEST_F(OnlineTimerTest, PlayerOnesDeviceResolvesWithTheChoiceItHoldsAtZero) {
  LoadMatch(1);
  auto* relay = PlayerTwoArrives(1, 2);
  ASSERT_NE(P2(), nullptr);
  P1().SelectAttack(duel::Height::kMid);  // mid loses to player two's low
  ToZero();
  Stream(*relay, RelayItems(1, 0, 0));  // too late: high would have lost to mid
  Frames(1);
  EXPECT_EQ(Clock().PlayerOneCurrentHealth, 2);
  EXPECT_EQ(Clock().PlayerTwoCurrentHealth, 3);
  EXPECT_TRUE(P1().midHit);
  EXPECT_TRUE(P2()->lowAttack);
}

// Player two's fighter on player one's device keeps player two's latest
// choice through the reset events.
TEST_F(OnlineTimerTest, PlayerTwosFighterTakesTheLatestChoiceBackAfterAReset) {
  LoadMatch(1);
  PlayerTwoArrives(2, 0);
  auto& p2 = *P2();
  Frames(1);
  EXPECT_TRUE(p2.lowTaunt);
  EXPECT_TRUE(p2.highAttackSelected);
  p2.ResetBools();
  EXPECT_FALSE(p2.highAttackSelected);
  Frames(1);
  EXPECT_TRUE(p2.lowTaunt);
  EXPECT_TRUE(p2.highAttackSelected);
  EXPECT_FALSE(p2.midAttackSelected);
}

}  // namespace
