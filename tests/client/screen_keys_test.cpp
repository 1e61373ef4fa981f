// What Enter and Esc press on the real screens, read from the screen flow
// table: pop-ups before the screen behind them, each screen's own forward and
// back controls, and the swipe back on screens whose design has none.
#include "client/key_bindings.h"

#include <gtest/gtest.h>

#include <string>

#include "client/tap_input.h"
#include "platform/ads/local_test_ad_service.h"
#include "platform/backend/fake_backend_service.h"
#include "platform/engine/game_object.h"
#include "platform/ui/button.h"
#include "support/game_test.h"
#include "support/quiet_ad_listener.h"

namespace {

using client::KeyAction;

// The engine polls the fake backend and the ad service, so a test gives them time by running
// frames.
class KeysOnScreens : public testing_support::GameTest {
 protected:
  KeysOnScreens() : ads(E()) {
    E().Provide<platform::BackendService>(&backend);
    E().AddPolledService(&backend);
    E().AddPolledService(&ads);
  }
  // Members are destroyed before the GameTest base, so the ad service leaves the engine's polled
  // list while it still exists.
  ~KeysOnScreens() override { E().RemovePolledService(&ads); }
  // The name of the object the key's press went to; "" when none took it.
  std::string Press(KeyAction action) {
    // The names come from the current scene, so the same key can reach another button after a
    // scene change. The press is real: the button acts on it, which the page walk below relies on.
    platform::Button* b = client::PressFirstNamed(E(), client::ButtonNamesFor(action, E().CurrentSceneName()));
    return b ? b->gameObject().name() : "";
  }
  platform::FakeBackendService backend;
  platform::LocalTestAdService ads;
  testing_support::QuietAdListener loads;
};

TEST_F(KeysOnScreens, EnterAndEscPressTheScreensOwnControls) {
  struct Case {
    const char* scene;
    KeyAction key;
    const char* presses;  // "" none
  };
  const Case cases[] = {
      {"MainMenu", KeyAction::kMain, "playButton"},
      {"MainMenu", KeyAction::kBack, ""},
      {"ModeSelect", KeyAction::kMain, "localButton"},
      {"ModeSelect", KeyAction::kBack, "backButton"},
      {"DifficultySelect", KeyAction::kMain, "easyButton"},
      {"PlayerSelect", KeyAction::kMain, "hitoriButton"},
      // QUIT is no way back.
      {"MoreMenu", KeyAction::kBack, ""},
      {"MoreMenu", KeyAction::kMain, "playButton"},
      {"Credits", KeyAction::kBack, "backButton"},
      {"Credits", KeyAction::kMain, ""},
      {"MatchResults", KeyAction::kBack, "exitButton"},
      {"LeaderboardSelect", KeyAction::kBack, "backButton"},
      {"ConnectMenu", KeyAction::kBack, "backButton"},
      {"Arena", KeyAction::kBack, "pauseButton"},
      {"Arena", KeyAction::kPause, "pauseButton"},
      {"Arena", KeyAction::kMain, ""},
  };
  // Each case loads its scene first, because the press before it may have started a change to
  // another screen.
  for (const Case& c : cases) {
    Load(c.scene);
    Frames(2);
    EXPECT_EQ(Press(c.key), c.presses) << c.scene << " key " << static_cast<int>(c.key);
  }
}

TEST_F(KeysOnScreens, EnterWalksEveryRulesPageToTheMainMenu) {
  Load("Rules");
  Frames(2);
  // Here page is the one expected after the press. The first round presses nextButton01 and looks
  // for textPage02; the last presses nextButton06 and looks for textPage07, where doneButton takes
  // over.
  for (int page = 2; page <= 7; ++page) {
    const std::string number = (page < 10 ? "0" : "") + std::to_string(page);
    EXPECT_EQ(Press(KeyAction::kMain), "nextButton0" + std::to_string(page - 1));
    Frames(1);
    const platform::GameObject* text = E().Find("textPage" + number, true);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->activeInHierarchy()) << "page " << page;
  }
  EXPECT_EQ(Press(KeyAction::kMain), "doneButton");
  Run(1.0f);
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
}

TEST_F(KeysOnScreens, TheAdsCloseButtonTakesEnterAndEscBeforeTheScreen) {
  Load("DifficultySelect");
  ads.Initialize("game", true, nullptr);
  ads.Load("Interstitial_Android", &loads);
  Run(1.0f);
  ads.Show("Interstitial_Android", nullptr);
  Frames(1);
  EXPECT_EQ(Press(KeyAction::kBack), "adCloseButton");
  // No frame runs between these two presses, so the ad still stands when the second key comes; the
  // half second after them lets it close.
  EXPECT_EQ(Press(KeyAction::kMain), "adCloseButton");
  Run(0.5f);
  EXPECT_FALSE(ads.Showing());
  // Then Esc leaves the screen, as its design has no back control.
  EXPECT_EQ(Press(KeyAction::kBack), "");
  // Back pressed no button here, so the way out is the scene's back gesture, which leads to the
  // main menu.
  const scenes::flow::BackGesture* way = client::BackGestureOn(E().CurrentSceneName());
  ASSERT_NE(way, nullptr);
  EXPECT_EQ(way->to, "MainMenu");
  const std::optional<float> delay = client::StartSwipeBack(E(), *way);
  ASSERT_TRUE(delay.has_value());
  EXPECT_FLOAT_EQ(*delay, 0.5f);
  // No frame has run since the swipe started, so its object has to be there already.
  const platform::GameObject* swipe = E().Find("screenSwipe", false);
  ASSERT_NE(swipe, nullptr) << "the swipe shows";
}

}  // namespace
