/*
 * Tests which objects each device asks the service to create when the arena loads, and when.
 * Player one's device creates the shared objects and both fighters, the second one only after
 * player two's relay has streamed a character. The last test covers the arena choice arriving on
 * player two's device.
 */
#include "online/online_player_spawner.h"

#include <gtest/gtest.h>

#include "online/online_arena_select.h"
#include "online_fixture.h"

namespace {

using online_testing::OnlineTest;
using online_testing::RelayItems;

class OnlineSpawnTest : public OnlineTest {};

TEST_F(OnlineSpawnTest, PlayerOnesDeviceCreatesItsRelayTheCanvasItsFighterThenTheScenery) {
  LoadMatch(1);
  const auto created = Created();
  ASSERT_EQ(created.size(), 4u);
  EXPECT_EQ((std::vector<std::string>(created.begin(), created.begin() + 3)),
            (std::vector<std::string>{"playerOneTimerController", "canvas", "katanaTemplate01"}));
  const auto& select = *E().FindFirst<online::Online_ArenaSelect>();
  const std::pair<bool, const char*> sceneries[] = {{select.arenaSelected, "arenaHolder"},
                                                    {select.dojoSelected, "dojo"},
                                                    {select.woodsSelected, "woods"},
                                                    {select.docksSelected, "docks"}};
  // The scenery is not fixed by the test, so the fourth creation is compared with whichever flag
  // is set, and the count proves that exactly one is.
  int chosen = 0;
  for (const auto& [flag, name] : sceneries) {
    if (!flag) continue;
    ++chosen;
    EXPECT_EQ(created[3], name);
  }
  EXPECT_EQ(chosen, 1);
}

TEST_F(OnlineSpawnTest, PlayerTwosFighterIsCreatedOnceFromTheCharacterItsRelayTells) {
  LoadMatch(1);
  auto* relay = Arrive("playerTwoTimerController", 2);
  // Forgets the four creations of the start, so that Created() lists only what the relay brings
  // about.
  fake.ClearRequests();
  Frames(3);
  EXPECT_TRUE(Created().empty()) << "no character known yet";
  Stream(*relay, RelayItems(1, 1, 2));  // Mai: the longsword
  // Runs more frames than one creation needs, so a repeated request would show up as a second
  // entry.
  Frames(5);
  EXPECT_EQ(Created(), (std::vector<std::string>{"longswordTemplate02"}));
}

TEST_F(OnlineSpawnTest, ADeviceOutsideTheServiceCreatesNothing) {
  PlaceManagers();
  Load("OnlineArena");
  Frames(3);
  EXPECT_TRUE(Created().empty());
}

TEST_F(OnlineSpawnTest, TheOtherDevicePlaysTheArenaAmbienceOnceWhenTheChoiceArrives) {
  LoadMatch(2);
  auto& select = *E().FindFirst<online::Online_ArenaSelect>();
  EXPECT_FALSE(select.playedMusic);
  fake.Push(platform::event::StreamReceived{{true, 1}, 0, {false, false, true, false}});
  Frames(2);
  EXPECT_TRUE(select.woodsSelected);
  EXPECT_TRUE(select.playedMusic);
  auto* audio = core::AudioManager::instance.get(E());
  int played = 0;
  // Adds up the plays of sounds 60 to 62, so a second start of any of them would also fail the
  // test.
  for (int i = 60; i <= 62; ++i) played += static_cast<int>(audio->sfx[static_cast<std::size_t>(i)]->PlayCount());
  EXPECT_EQ(played, 1);
}

}  // namespace
