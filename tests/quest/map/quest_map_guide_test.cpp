// The map's guide for a new player: on the first visit until a node is
// entered, again from the map's pause panel, and never again on its own.
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "quest/map/quest_map_guide.h"
#include "quest/quest_fixture.h"

namespace {

using quest::QuestMapGuide;
using quest_test::QuestTest;

class QuestMapGuideTest : public QuestTest {
 protected:
  bool GuideShows() { return Obj("questGuide").activeInHierarchy(); }
  void Press(const char* button) { Obj(button).GetComponent<platform::Button>()->Press(); }
  // Walks the token into the active map's first node, a rest (which keeps the
  // token on the map and completes at once).
  void EnterFirstNode() {
    quest::Node& n = NodeAt(ActiveMap() + "Node01");
    n.customNode = true;
    n.nodeType = quest::Node::kRest;
    n.ResetNode();
    n.UpdatePlayerPosition();
    for (int i = 0; i < 300 && !n.completed; ++i) Frames(1);
    ASSERT_TRUE(n.completed);
  }
};

TEST_F(QuestMapGuideTest, TheFirstVisitShowsItUntilANodeIsEntered) {
  Open();
  EXPECT_TRUE(GuideShows());
  EXPECT_FALSE(settings.HasKey(QuestMapGuide::kShownKey));
  // Walking is not entering: the guide stays while the token is on its way.
  NodeAt(ActiveMap() + "Node01").UpdatePlayerPosition();
  Frames(2);
  EXPECT_TRUE(GuideShows());
  EnterFirstNode();
  EXPECT_FALSE(GuideShows());
  EXPECT_EQ(settings.GetInt(QuestMapGuide::kShownKey), 1);
}

TEST_F(QuestMapGuideTest, ALaterVisitOpensWithoutItAndThePausePanelBringsItBack) {
  settings.SetInt(QuestMapGuide::kShownKey, 1);
  Open();
  EXPECT_FALSE(GuideShows());
  Press("mapPauseButton");
  Press("mapGuideButton");
  EXPECT_TRUE(GuideShows());
  EXPECT_FALSE(Obj("pauseScreen").activeSelf()) << "the pause panel stands aside for the guide";
  EnterFirstNode();
  EXPECT_FALSE(GuideShows());
}

// A resumed quest settling on its saved node has entered nothing: a player
// who saved before the guide existed still meets it.
TEST_F(QuestMapGuideTest, SettlingOnASavedNodeIsNoEntry) {
  Open();
  quest::Node& n = NodeAt(ActiveMap() + "Node01");
  M().loadingIn = true;
  n.UpdatePlayerPosition();
  for (int i = 0; i < 300 && M().loadingIn; ++i) Frames(1);
  ASSERT_FALSE(M().loadingIn);
  EXPECT_TRUE(GuideShows());
  EXPECT_FALSE(settings.HasKey(QuestMapGuide::kShownKey));
}

}  // namespace
