#include "core/screen_transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/audio_manager.h"
#include "support/game_test.h"

namespace {

// A screen that leaves through the transition.
class Screen : public platform::Behaviour<Screen> {
 public:
  static constexpr const char* kTypeName = "TransitionTestScreen";
  // Registers the operation under the name the transition is given as text; without it the load
  // could not be scheduled.
  static void Bind(platform::Binder<Screen>& b) { b.Op("LoadNext", &Screen::LoadNext); }
  void LoadNext() { ++loads; }
  int loads = 0;
};

class ScreenTransition : public testing_support::GameTest {
 protected:
  void SetUp() override {
    audio = &core::PlaceAudioManager(E());
    screen = &E().CreateObject("screen").AddComponent<Screen>();
    swipe = &E().CreateObject("screenSwipe");
    // Starts hidden, so that a visible swipe must come from the transition.
    swipe->SetActive(false);
    Frames(1);
  }
  core::AudioManager* audio = nullptr;
  Screen* screen = nullptr;
  platform::GameObject* swipe = nullptr;
};

TEST_F(ScreenTransition, SwooshSwipeAndTheLoadAfterLoadTime) {
  core::PlayScreenTransition(*screen, swipe, "LoadNext", 0.5f);
  EXPECT_TRUE(swipe->activeSelf());
  int swooshes = 0;
  for (int i = 19; i <= 21; ++i) swooshes += audio->sfx[static_cast<std::size_t>(i)]->isPlaying();
  EXPECT_EQ(swooshes, 1);
  // Checks both sides of the 0.5 second delay: no load at 0.45, and one at 0.55.
  Run(0.45f);
  EXPECT_EQ(screen->loads, 0);
  Run(0.1f);
  EXPECT_EQ(screen->loads, 1);
}

TEST_F(ScreenTransition, EverySwooshOfTheRangeIsHeardAndNothingElse) {
  std::set<int> heard;
  for (int n = 0; n < 300; ++n) {
    // Everything is silenced first, so a round records what its own call started.
    for (auto& s : audio->sfx) s->Stop();
    core::PlayScreenTransition(*screen, swipe, "LoadNext", 0.5f);
    for (int i = 0; i < static_cast<int>(audio->sfx.size()); ++i) {
      if (audio->sfx[static_cast<std::size_t>(i)]->isPlaying()) heard.insert(i);
    }
  }
  // Drops the loads that the repeated calls left pending.
  screen->CancelInvoke();
  EXPECT_EQ(heard, (std::set<int>{19, 20, 21}));
}

TEST_F(ScreenTransition, TheSwipeTurnsByAWholeNumberOfDegreesFromZeroTo360) {
  std::set<int> angles;
  // There are 361 possible angles. If all are equally likely, 4000 draws miss a given end with a
  // chance of about 1 in 65000.
  for (int i = 0; i < 4000; ++i) {
    core::PlayScreenTransition(*screen, swipe, "LoadNext", 0.5f);
    const float a = swipe->rotationZ;
    ASSERT_EQ(a, std::floor(a));
    ASSERT_GE(a, 0);
    ASSERT_LE(a, 360);
    angles.insert(static_cast<int>(a));
  }
  EXPECT_TRUE(angles.count(0) && angles.count(360)) << "both ends can be drawn";
  screen->CancelInvoke();
}

TEST_F(ScreenTransition, NoSwipeStillLoadsAndAnUnknownLoadIsReported) {
  core::PlayScreenTransition(*screen, nullptr, "LoadNext", 0);
  Frames(1);
  EXPECT_EQ(screen->loads, 1);
  core::PlayScreenTransition(*screen, swipe, "LoadNowhere", 0.5f);
  // Read without running a frame, so the error must come from the call itself and not when the
  // load falls due.
  auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "cannot schedule unknown operation LoadNowhere of TransitionTestScreen");
}

TEST(SetActiveAll, ShowsAndHidesEveryGivenObjectAndSkipsEmptyOnes) {
  platform::MemorySettings settings;
  platform::LocalDevice device;
  // The engine is given pointers to the settings and the device, so they are declared first and
  // outlive it.
  platform::Engine engine({&settings, &device, 1, true});
  auto& a = engine.CreateObject("a");
  auto& b = engine.CreateObject("b");
  core::SetActiveAll({&a, nullptr, &b}, false);
  EXPECT_FALSE(a.activeSelf() || b.activeSelf());
  core::SetActiveAll({&a, &b}, true);
  EXPECT_TRUE(a.activeSelf() && b.activeSelf());
}

}  // namespace
