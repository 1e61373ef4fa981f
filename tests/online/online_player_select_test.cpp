/*
 * Checks that choosing a character for an online duel changes the game manager's record, leaves
 * the resume setting unwritten and leads to the lobby.
 */
#include "online/online_player_select.h"

#include <gtest/gtest.h>

#include "online_fixture.h"

namespace {

using online_testing::OnlineTest;

class OnlinePlayerSelectTest : public OnlineTest {};

TEST_F(OnlinePlayerSelectTest, AChoiceGoesToTheRecordOnlyAndLeadsToTheLobby) {
  PlaceManagers();
  // Set before the scene loads, because the screen picks between the real and the fake button as
  // it starts.
  GM().maiUnlocked = true;
  Load("OnlinePlayerSelect");
  Frames(1);
  EXPECT_TRUE(Shown("maiButton"));
  EXPECT_FALSE(Shown("fakeMaiButton"));
  EXPECT_FALSE(Shown("ibaraButton"));
  EXPECT_FALSE(Shown("dummyButton"));
  E().FindFirst<online::Online_PlayerSelect>()->SelectPlayerMai();
  EXPECT_TRUE(GM().selectedMai);
  EXPECT_FALSE(GM().selectedHitori);
  EXPECT_FALSE(settings.HasKey("resumeP1Character")) << "an online duel is never resumed";
  Run(0.6f);
  EXPECT_EQ(E().CurrentSceneName(), "ConnectMenu");
}

}  // namespace
