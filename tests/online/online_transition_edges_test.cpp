// The match's exits at their edges: player one's end with the opponent no
// longer there, the stall timer while this device rejoins, and a second cause
// for leaving once the match is already being left.
#include <gtest/gtest.h>

#include "core/audio_manager.h"
#include "online/match_outcome.h"
#include "online/online_timer.h"
#include "online/online_transition.h"
#include "online_fixture.h"

namespace {

using online_testing::OnlineTest;
namespace event = platform::event;
namespace request = platform::request;
using platform::DisconnectCause;

class OnlineTransitionEdgesTest : public OnlineTest {
 protected:
  // Player one's device whose opponent's fighter never comes: the match stands.
  void StandingMatch() {
    LoadMatch(1);
    Arrive("playerTwoTimerController", 2);
    fake.ClearRequests();
  }
  // Screen swipes played so far (each exit plays one).
  int Swipes() {
    auto* audio = core::AudioManager::instance.get(E());
    int n = 0;
    for (int i = 19; i <= 21; ++i) n += static_cast<int>(audio->sfx[static_cast<std::size_t>(i)]->PlayCount());
    return n;
  }
};

// Player one's device streams the end only to an opponent who can still read
// it; one already away or gone gets nothing from a wait.
TEST_F(OnlineTransitionEdgesTest, PlayerOneLeavesAtOnceWhenTheOpponentIsNoLongerThere) {
  for (bool forGood : {false, true}) {
    SCOPED_TRACE(forGood ? "the opponent left for good" : "the opponent is away");
    Duel();
    auto& clock = *Clock();
    clock.PlayerTwoCurrentHealth = 0;
    fake.Push(event::PlayerLeft{2, !forGood});
    Frames(1);
    EXPECT_FALSE(Shown("connectionLost")) << "a decided duel takes the normal end";
    online::RecordOutcome(clock, &clock, &Transition());
    EXPECT_TRUE(GM().win);
    EXPECT_FALSE(Transition().ending) << "player one waits for nobody";
    EXPECT_EQ(fake.Count<request::Disconnect>(), 1u) << "the service is left at once";
    Run(0.6f);
    EXPECT_EQ(E().CurrentSceneName(), "OnlineMatchResults");
    fake.Push(event::Disconnected{DisconnectCause::kClientRequest});
    Frames(1);
    Load("MainMenu");
  }
}

// A rejoin has its own limit; the stall timer does not run meanwhile, and
// once back in the room a match still missing its pieces is timed afresh.
TEST_F(OnlineTransitionEdgesTest, TheStallTimerDoesNotRunWhileThisDeviceRejoins) {
  StandingMatch();
  Transition().stallTime = 3.0f;
  Transition().rejoinTime = 8.0f;
  Run(1.0f);
  fake.Push(event::Disconnected{DisconnectCause::kTimeout});
  Run(6.0f);
  EXPECT_FALSE(Shown("connectionLost")) << "the stall timer ran during the rejoin";
  EXPECT_EQ(fake.Count<request::Disconnect>(), 0u);
  ASSERT_EQ(E().CurrentSceneName(), "OnlineArena");
  EXPECT_TRUE(Transition().rejoining);
  fake.Push(event::ConnectedToMaster{});
  Frames(1);
  ASSERT_EQ(fake.Count<request::JoinRoom>(), 1u);
  fake.Push(event::JoinedRoom{online_testing::DuelRoom(), 1, false});
  Frames(1);
  EXPECT_FALSE(Transition().rejoining);
  Run(2.5f);
  EXPECT_FALSE(Shown("connectionLost"));
  Run(1.0f);
  EXPECT_TRUE(Shown("connectionLost")) << "back in the room, the match stands as before";
}

// Once this device is leaving the match, a second cause (the other side's
// view of the same trouble) changes nothing: one disconnect, no rejoin, one
// swipe and one trip to the menu.
TEST_F(OnlineTransitionEdgesTest, ASecondConnectionLostIsIgnored) {
  struct Case {
    const char* what;
    bool standing;  // the first cause: the stall, else the opponent gone
    event::PlayerLeft opponentLeaves;
    bool ownLossAfter;
  };
  const Case cases[] = {
      {"the opponent's leave after this device gave up a standing match", true, {2, false}, false},
      {"the opponent going away after this device gave up a standing match", true, {2, true}, false},
      {"this device's own loss after the opponent left", false, {2, false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.standing) {
      StandingMatch();
      Transition().stallTime = 2.0f;
      Run(2.1f);
    } else {
      Duel();
      fake.Push(c.opponentLeaves);
      Frames(1);
    }
    ASSERT_TRUE(Shown("connectionLost"));
    ASSERT_EQ(fake.Count<request::Disconnect>(), 1u);
    const int swipes = Swipes();
    // The second cause comes hard on the first, as both devices see the same trouble.
    if (c.standing) fake.Push(c.opponentLeaves);
    if (c.ownLossAfter) fake.Push(event::Disconnected{DisconnectCause::kTimeout});
    Frames(1);
    EXPECT_FALSE(Transition().rejoining);
    EXPECT_EQ(fake.Count<request::Connect>(), 0u) << "a rejoin began";
    Run(2.1f);
    EXPECT_FALSE(Shown("connectionLost"));
    Run(1.0f);
    EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
    EXPECT_EQ(Swipes() - swipes, 1) << "the way to the menu was taken twice";
    EXPECT_EQ(fake.Count<request::Disconnect>(), 1u);
    EXPECT_EQ(fake.Count<request::JoinRoom>(), 0u);
    if (!c.ownLossAfter) fake.Push(event::Disconnected{DisconnectCause::kClientRequest});
    Frames(1);
  }
}

}  // namespace
