// The screen flow table against the game: every screen reached from the
// splash and able to lead back to the main menu, every row's scene built by a
// builder that holds the controls the row names, and the ordered list's
// positions as the game loads them.
#include "scenes/screen_flow.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ads/local_test_ad_service.h"
#include "platform/backend/fake_backend_service.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_catalog.h"
#include "support/game_test.h"
#include "support/quiet_ad_listener.h"

namespace {

namespace flow = scenes::flow;
using Graph = std::map<std::string_view, std::set<std::string_view>>;

// Every way out of each screen: its exits, its pop-ups' and its back gesture.
Graph WaysOut(const std::vector<flow::Screen>& screens) {
  Graph g;
  for (const flow::Screen& s : screens) {
    // Indexing creates the entry even for a screen with no ways out, so every screen is a key:
    // FlowProblems can use `g.at` on it, and a name missing from the keys is not a screen.
    auto& to = g[s.scene];
    for (const flow::Exit& x : s.exits) to.insert(x.to);
    for (const flow::PopUp& p : s.popUps) {
      // A pop-up is no node of its own; its exits count as ways out of the screen that holds it.
      for (const flow::Exit& x : p.exits) to.insert(x.to);
    }
    if (s.backGesture) to.insert(s.backGesture->to);
  }
  return g;
}

// Breadth-first walk along the ways out. The start is always in the result, even when nothing
// leads back to it. The names are views, so the strings behind the graph must outlive the result.
std::set<std::string_view> ReachedFrom(const Graph& g, std::string_view start) {
  std::set<std::string_view> seen{start};
  std::deque<std::string_view> next{start};
  while (!next.empty()) {
    const auto it = g.find(next.front());
    next.pop_front();
    // A way may lead to a name with no row, such as "Nowhere" in the faulty flow: it is counted as
    // reached but leads no further.
    if (it == g.end()) continue;
    for (std::string_view to : it->second) {
      // `second` is true only the first time a name is inserted, so each is queued once and a loop
      // such as Dojo to Quest and back comes to an end.
      if (seen.insert(to).second) next.push_back(to);
    }
  }
  return seen;
}

// What is wrong with a flow: a way to a screen it does not have, a screen
// the splash never leads to, one with no way out, one from which the main
// menu is never reached again.
std::vector<std::string> FlowProblems(const std::vector<flow::Screen>& screens) {
  // The order of the result matters, as the tests compare whole lists: first the ways to unknown
  // screens, sorted by screen name as the map holds them, then each screen's own problems in table
  // order.
  std::vector<std::string> problems;
  const Graph g = WaysOut(screens);
  for (const auto& [from, tos] : g) {
    for (std::string_view to : tos) {
      if (!g.count(to)) problems.push_back(std::string(from) + " leads to " + std::string(to) + ", not a screen");
    }
  }
  const auto reached = ReachedFrom(g, flow::kSplash);
  for (const flow::Screen& s : screens) {
    const std::string name(s.scene);
    // Checked apart from the ways out below, so one screen can be listed twice, as Dojo is in the
    // faulty flow.
    if (!reached.count(s.scene)) problems.push_back(name + " is never reached from " + std::string(flow::kSplash));
    const auto& out = g.at(s.scene);
    // The ways are a set, so several exits to the same place count as one. A screen whose only
    // target is itself, like the faulty Arena, is as stuck as one with none.
    if (out.empty() || (out.size() == 1 && *out.begin() == s.scene)) {
      problems.push_back(name + " cannot be left");
    } else if (!ReachedFrom(g, s.scene).count(flow::kMainMenu)) {
      // The main menu passes this by itself, since a walk's result includes its start.
      problems.push_back(name + " never leads back to " + std::string(flow::kMainMenu));
    }
  }
  return problems;
}

TEST(ScreenFlow, EveryScreenIsReachedFromTheSplashAndLeadsBackToTheMainMenu) {
  // Comparing with an empty list makes a failure print the problems themselves.
  EXPECT_EQ(FlowProblems(flow::Screens()), std::vector<std::string>{});
}

// The walk itself, on a flow with each fault once.
TEST(ScreenFlow, TheWalkNamesAScreenThatCannotBeLeftOrReached) {
  // Splash leads to MainMenu, and that to Arena and Nowhere, where the walk ends. Credits has a
  // way back but nothing leads to it; Dojo and Quest lead only to each other.
  const std::vector<flow::Screen> faulty = {
      {.scene = flow::kSplash, .exits = {flow::Moment("splashOver", flow::kMainMenu)}},
      {.scene = flow::kMainMenu, .exits = {{"playButton", flow::kArena}, {"moreButton", "Nowhere"}}},
      {.scene = flow::kArena, .exits = {flow::Moment("matchOver", flow::kArena)}},
      {.scene = flow::kCredits, .back = {"backButton"}, .exits = {{"backButton", flow::kMainMenu}}},
      {.scene = flow::kDojo, .exits = {{"exitButton", flow::kQuest}}},
      {.scene = flow::kQuest, .exits = {{"exitButton", flow::kDojo}}},
  };
  const std::vector<std::string> want = {
      "MainMenu leads to Nowhere, not a screen", "Arena cannot be left",
      "Credits is never reached from Splash",    "Dojo is never reached from Splash",
      "Dojo never leads back to MainMenu",       "Quest is never reached from Splash",
      "Quest never leads back to MainMenu",
  };
  EXPECT_EQ(FlowProblems(faulty), want);
}

// Positions are part of the game: components and the driver load by them.
TEST(ScreenFlow, TheOrderedSceneListKeepsEveryPosition) {
  const std::vector<std::string> want = {
      "Splash",
      "MainMenu",
      "ModeSelect",
      "DifficultySelect",
      "PlayerSelect",
      "Arena",
      "MatchResults",
      "ShikatsuLeaderboard",
      "Dojo",
      "DojoOrRules",
      "Rules",
      "MoreMenu",
      "Credits",
      "Contact",
      "LeaderboardSelect",
      "MoreShikatsuLeaderboard",
      "MoreLifetimeLeaderboard",
      "MoreStreakLeaderboard",
      "OnlinePlayerSelect",
      "ConnectMenu",
      "OnlineArena",
      "OnlineMatchResults",
      "OnlineWinStreakLeaderboard",
      "OnlineLifetimeWinsLeaderboard",
      "Quest",
      "QuestLeaderboard",
      // Our own screens follow the game's.
      "Settings",
      "OnlineRatingLeaderboard",
  };
  // The whole list is compared, so a screen added, dropped or moved fails here. One inserted in
  // the middle would shift the position of every screen after it.
  EXPECT_EQ(platform::SceneCatalog::Order(), want);
}

TEST(ScreenFlow, AWayTheTableDoesNotHaveIsAnErrorForTheBuilder) {
  EXPECT_EQ(flow::To(flow::kMatchResults, "retryButton"), "Arena");
  // The third argument picks another way out for the same control; without it the button leads to
  // the Arena.
  EXPECT_EQ(flow::To(flow::kMatchResults, "retryButton", "shikatsuRun"), "ShikatsuLeaderboard");
  EXPECT_EQ(flow::To(flow::kMainMenu, "rulesPagesButton"), "Rules") << "a pop-up's way";
  // Credits is a screen, but the main menu has no way by this control, so the lookup throws
  // instead of returning a name.
  EXPECT_THROW(flow::To(flow::kMainMenu, "creditsButton"), std::logic_error);
  EXPECT_THROW(flow::To("Nowhere", "backButton"), std::logic_error);
}

// Compares objects, not names, and counts an object as being under itself.
bool Under(const platform::GameObject& o, const platform::GameObject& ancestor) {
  for (const platform::GameObject* p = &o; p; p = p->parent()) {
    if (p == &ancestor) return true;
  }
  return false;
}

class ScreenFlowScene : public testing_support::GameTest, public ::testing::WithParamInterface<std::string_view> {
 protected:
  ScreenFlowScene() {
    // Done in the constructor, so the fake backend is in place before a test body loads its scene.
    E().Provide<platform::BackendService>(&backend);
    E().AddPolledService(&backend);
  }
  // The control named `name`, hidden or not, under `panel` when one is given.
  void ExpectControl(std::string_view name, const platform::GameObject* panel = nullptr) {
    // `true` takes in hidden objects, which a pop-up's controls may be while it is closed.
    const platform::GameObject* o = E().Find(name, true);
    EXPECT_NE(o, nullptr) << GetParam() << " has no " << name;
    if (o && panel) {
      EXPECT_TRUE(Under(*o, *panel)) << name << " is not on " << panel->name();
    }
  }
  platform::FakeBackendService backend;
};

TEST_P(ScreenFlowScene, HasABuilderThatHoldsEveryControlItsRowNames) {
  const flow::Screen& s = *flow::Find(GetParam());
  ASSERT_NE(platform::SceneCatalog::BuilderFor(s.scene), nullptr) << s.scene << " has no builder";
  Load(std::string(s.scene));
  for (std::string_view c : s.forward) ExpectControl(c);
  for (std::string_view c : s.back) ExpectControl(c);
  for (const flow::Exit& x : s.exits) {
    // An exit can come about without a control; its `by` then names no object to look for.
    if (x.control) ExpectControl(x.by);
  }
  for (const flow::PopUp& p : s.popUps) {
    const platform::GameObject* panel = E().Find(p.panel, true);
    // Must stop the test here: with a null panel, ExpectControl would skip the check that the
    // control is on it.
    ASSERT_NE(panel, nullptr) << s.scene << " has no pop-up " << p.panel;
    for (std::string_view c : p.forward) ExpectControl(c, panel);
    for (std::string_view c : p.back) ExpectControl(c, panel);
    // Unlike a screen's exits, a pop-up's are all looked up as controls, whatever their `control`
    // flag says.
    for (const flow::Exit& x : p.exits) ExpectControl(x.by, panel);
  }
  if (s.pausePanel) {
    ExpectControl(flow::kPauseButton);
    ExpectControl(flow::kResumeButton);
  }
  if (s.backGesture) {
    // Asked of the loaded scene, so it has to come after Load.
    EXPECT_TRUE(s.backGesture->leaving(E()).has_value()) << s.scene << " holds no component its back gesture leaves by";
  }
}

std::vector<std::string_view> EveryRow() {
  std::vector<std::string_view> names;
  for (const flow::Screen& s : flow::Screens()) names.push_back(s.scene);
  return names;
}

// The scene name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryRow, ScreenFlowScene, ::testing::ValuesIn(EveryRow()),
                         [](const auto& info) { return std::string(info.param); });

class AdOverAScreen : public testing_support::GameTest {
 protected:
  AdOverAScreen() : ads(E()) { E().AddPolledService(&ads); }
  // `ads` is destroyed before the base class, so it is taken off the engine's polling first.
  ~AdOverAScreen() override { E().RemovePolledService(&ads); }
  platform::LocalTestAdService ads;
  testing_support::QuietAdListener loads;
};

TEST_F(AdOverAScreen, TheAdsPopUpHoldsTheControlsTheTableNames) {
  ads.Initialize("game", true, nullptr);
  ads.Load("Interstitial_Android", &loads);
  // Gives the polled service time to finish loading before the ad is shown.
  Run(1.0f);
  ads.Show("Interstitial_Android", nullptr);
  Frames(1);
  const flow::PopUp& ad = flow::AdPopUp();
  // `false` leaves hidden objects out: the pop-up must really be up, not just exist.
  const platform::GameObject* panel = E().Find(ad.panel, false);
  ASSERT_NE(panel, nullptr);
  for (const auto* names : {&ad.forward, &ad.back}) {
    for (std::string_view c : *names) {
      const platform::GameObject* o = E().Find(c, false);
      ASSERT_NE(o, nullptr) << c;
      EXPECT_TRUE(Under(*o, *panel)) << c;
    }
  }
}

}  // namespace
