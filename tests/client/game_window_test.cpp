// The window's keys on the real screens (`duel --script` under a display):
// Enter and Space press each screen's forward button, Esc goes back, on the
// screens whose design has no back control too. And no window where nothing
// would show it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/script_runner.h"

namespace {

struct KeyCase {
  const char* setup;  // script lines that bring up the screen
  const char* key;
  const char* lands;  // the scene the key leads to
};

TEST(GameWindowTest, EnterGoesForwardAndEscapeGoesBackOnEveryScreen) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set: the window tests need a display";
  const KeyCase cases[] = {
      // The first-run rules pop-up: Enter opens it from PLAY, then NEXT, then PLAY.
      {"scene MainMenu\nframes 30\npress Return\nframes 30\npress space\nframes 10\n", "Return", "ModeSelect"},
      // Mode select: forward is LOCAL, not BACK.
      {"scene ModeSelect\nframes 30\n", "Return", "DifficultySelect"},
      {"scene ModeSelect\nframes 30\n", "Escape", "MainMenu"},
      {"scene DifficultySelect\nframes 10\n", "Return", "PlayerSelect"},
      // No back control in the design: the swipe back to the main menu.
      {"scene DifficultySelect\nframes 10\n", "Escape", "MainMenu"},
      {"scene PlayerSelect\nframes 10\n", "Escape", "MainMenu"},
      {"scene DojoOrRules\nframes 10\n", "Escape", "MainMenu"},
      {"scene MoreMenu\nframes 10\n", "Escape", "MainMenu"},
      {"scene Credits\nframes 10\n", "Escape", "MoreMenu"},
      {"scene Rules\nframes 30\n", "Escape", "MainMenu"},
      // The online boards without a backend: their buttons show once the login fails.
      {"scene OnlineLifetimeWinsLeaderboard\nuntil active nextButton 10\n", "Return", "OnlineRatingLeaderboard"},
      {"until active exitButton 10\n", "Return", "ConnectMenu"},
      {"scene OnlineRatingLeaderboard\nuntil active exitButton 10\n", "Escape", "ConnectMenu"},
  };
  std::string script;
  for (const KeyCase& c : cases) {
    script += c.setup;
    script += "press " + std::string(c.key) + "\nuntil scene " + c.lands + " 3\nprint scene\n";
  }
  script += "quit\n";
  const auto r = testing_support::RunScript(script, {"--script"});
  ASSERT_EQ(r.lines.size(), std::size(cases)) << r.out;
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(r.lines[i].substr(0, r.lines[i].find(' ')), cases[i].lands) << i << ": " << cases[i].setup;
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

// With no display SDL would fall back to a driver that shows nothing; the
// game says so and stops instead of running unseen.
TEST(GameWindowTest, WithNoDisplayTheGameSaysSoAndStops) {
  testing_support::TempDir data;
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  const auto r = testing_support::RunScript("", {"--data", data.path().string()});
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(r.exitCode, 1) << r.out;
}

}  // namespace
