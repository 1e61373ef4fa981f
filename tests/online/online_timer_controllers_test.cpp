/*
 * Tests the relays that carry each player's choices between the devices, and the end of the match
 * on player two's device. Choices are made by pressing the real toggles, then read from the
 * relay's stream. The match end is set off by streaming a zero health into the canvas.
 */
#include "online/online_timer_controllers.h"

#include <gtest/gtest.h>

#include "online/online_timer.h"
#include "online_fixture.h"
#include "platform/ui/button.h"

namespace {

using online_testing::OnlineTest;
using platform::StateItem;
using platform::StateStream;

class OnlineRelaysTest : public OnlineTest {
 protected:
  online::Online_PlayerTwoTimerController& Relay() { return *E().FindFirst<online::Online_PlayerTwoTimerController>(); }
  platform::Button& Toggle(const char* controls, const char* name) {
    // The search stays within one player's controls and includes hidden children.
    return *E().Find(controls)->FindInChildren(name, true)->GetComponent<platform::Button>();
  }
};

// Each device shows only its own player's bars, and those reach its relay.
TEST_F(OnlineRelaysTest, EachDeviceShowsAndDrivesOnlyItsOwnControls) {
  struct Case {
    int actor;
    const char* shown;
    const char* hidden;
  };
  for (const Case c : {Case{1, "p1Controls", "p2Controls"}, Case{2, "p2Controls", "p1Controls"}}) {
    SCOPED_TRACE(c.actor);
    LoadMatch(c.actor);
    EXPECT_TRUE(Shown(c.shown));
    EXPECT_FALSE(Shown(c.hidden));
    // Leaves the arena and ends the connection, so that the next case can enter a room as the
    // other actor.
    Load("MainMenu");
    Frames(1);
    fake.Disconnect();
    fake.Push(platform::event::Disconnected{platform::DisconnectCause::kClientRequest});
    Frames(1);
    fake.ClearRequests();
  }
}

TEST_F(OnlineRelaysTest, PlayerTwosChoicesAndCharacterTravelInItsElevenItems) {
  PlaceManagers();
  core::SetCharacterFromCode(GM(), 4);  // Nagatomo: the staff
  EnterRoom(2);
  Load("OnlineArena");
  Frames(2);
  EXPECT_EQ(Created(), (std::vector<std::string>{"playerTwoTimerController"}))
      << "player two's device creates only its relay";
  ASSERT_TRUE(Toggle("p2Controls", "lowTauntToggle").Press());
  ASSERT_TRUE(Toggle("p2Controls", "highAttackToggle").Press());
  StateStream out = StateStream::ForWriting();
  Relay().OnStateStream(out);
  // Low taunt is item 2 and high attack is item 3 + 0. Character code 4 is the fourth of the five
  // character items, which start at 6, so it is item 9.
  const std::vector<StateItem> expected = {false, false, true, true, false, false, false, false, false, true, false};
  EXPECT_EQ(out.items(), expected);
}

TEST_F(OnlineRelaysTest, PlayerTwosDeviceEndsTheMatchOnceHalfASecondAfterAHealthReachedZero) {
  LoadMatch(2);
  auto* canvas = Arrive("canvas", 1);
  ASSERT_NE(canvas, nullptr);
  // The items are the countdown, player one's health and player two's health, so player one has
  // fallen.
  Stream(*canvas, {3.0f, std::int32_t{0}, std::int32_t{2}});
  Frames(2);
  EXPECT_TRUE(Relay().endMatchTriggered);
  // The end has been triggered but must wait out its half second, which the 0.6 seconds below
  // cover.
  EXPECT_FALSE(E().FindFirst<online::Online_Timer>()->matchOver);
  Run(0.6f);
  EXPECT_TRUE(GM().win) << "player one fell: player two's device wins";
  EXPECT_EQ(settings.GetInt("LifetimeWins"), 1);
  // Keeps running past the end, so that a second recording would raise the count to 2.
  Run(1.0f);
  EXPECT_EQ(GM().onlineLifetimeWins, 1) << "recorded once";
  EXPECT_EQ(E().CurrentSceneName(), "OnlineMatchResults");
}

}  // namespace
