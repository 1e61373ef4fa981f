// Drives the real window (`duel --script`) under a display: a screenshot of
// every scene into DUEL_SHOTS_DIR, each checked for content, all different,
// and the arena's fighters and countdown seen over its backdrop; then taps
// and keys through the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "client/png_writer.h"
#include "core/game_manager.h"
#include "offscreen.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "support/game_test.h"
#include "support/script_runner.h"

namespace {

using client_test::DifferentShare;

bool HaveDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

std::filesystem::path ShotsDir(const testing_support::TempDir& fallback) {
  const char* dir = std::getenv("DUEL_SHOTS_DIR");
  std::filesystem::path path = dir && *dir ? std::filesystem::path(dir) : fallback.path();
  std::filesystem::create_directories(path);
  return path;
}

class WindowShotsTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    if (!HaveDisplay())
      GTEST_SKIP() << "DISPLAY is not set: the window tests need a display (scripts/test.sh starts Xvfb)";
  }
};

TEST_F(WindowShotsTest, EveryScenesShotHasContentAndDiffersFromTheOthers) {
  testing_support::TempDir temp;
  const auto dir = ShotsDir(temp);
  const auto scenes = testing_support::EveryScene();
  ASSERT_GE(scenes.size(), 2u);
  std::ostringstream script;
  std::map<std::string, std::filesystem::path> files;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::string& name = scenes[i];
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "%02zu_", i);
    files[name] = dir / (prefix + name + ".png");
    script << "scene " << name << "\n";
    if (name == "Arena")
      script << "set GameManager selectedHitori true\nwait 4.6\n";
    else
      script << "wait 1.5\n";
    script << "shot " << files[name].string() << "\n";
  }
  script << "quit\n";
  const auto result = testing_support::RunScript(script.str(), {"--script", "--seed", "7"});
  for (const auto& name : scenes) {
    EXPECT_NE(std::find(result.lines.begin(), result.lines.end(), "shot " + files[name].string()), result.lines.end())
        << name << "\n"
        << result.out;
  }
  std::map<std::string, client::Image> images;
  for (const auto& [name, path] : files) {
    client::Image image;
    std::string error;
    ASSERT_TRUE(client::ReadPng(path.string(), image, &error)) << error;
    EXPECT_EQ(image.width, 1280) << name;
    EXPECT_EQ(image.height, 720) << name;
    EXPECT_GT(client_test::DistinctColours(image), 40) << name << " looks blank";
    images[name] = std::move(image);
  }
  for (auto a = images.begin(); a != images.end(); ++a) {
    for (auto b = std::next(a); b != images.end(); ++b) {
      EXPECT_GT(DifferentShare(a->second, b->second, 0, 0, 1280, 720, 12), 0.002)
          << a->first << " and " << b->first << " look the same";
    }
  }

  // The arena: fighters and the countdown where the backdrop alone shows neither.
  if (!images.count("Arena")) return;
  Load("Arena");
  E().FindFirst<core::GameManager>()->selectedHitori = true;
  Run(4.6f);
  E().ForEachObject([](platform::GameObject& o) {
    if (auto* v = o.GetComponent<platform::Visual>(); v && v->look.rfind("backdrop.", 0) != 0) v->enabled = false;
    if (auto* l = o.GetComponent<platform::TextLabel>()) l->enabled = false;
    if (o.name() == "timer") o.SetActive(false);  // the round clock
  });
  client_test::Offscreen offscreen;
  const client::Image backdrop = offscreen.Draw(E());
  const client::Image& shot = images["Arena"];
  EXPECT_GT(DifferentShare(shot, backdrop, 370, 320, 120, 260), 0.25) << "no player fighter in the arena shot";
  EXPECT_GT(DifferentShare(shot, backdrop, 790, 320, 120, 260), 0.25) << "no opponent in the arena shot";
  EXPECT_GT(DifferentShare(shot, backdrop, 600, 30, 80, 80), 0.3) << "no countdown in the arena shot";
  EXPECT_LT(DifferentShare(shot, backdrop, 560, 480, 160, 80), 0.05) << "the backdrop itself should match";
}

TEST_F(WindowShotsTest, ClicksAndKeysPressTheArenasControls) {
  const std::string script =
      "scene Arena\n"
      "set GameManager selectedHitori true\n"
      "wait 3.5\n"
      "click 900 640\n"  // the attack bar's HIGH toggle
      "print field PlayerOneController highAttackSelected\n"
      "press q\n"
      "print field PlayerOneController highTaunt\n"
      "press c\n"
      "print field PlayerOneController lowAttackSelected\n"
      "press Escape\n"
      "print active pauseScreen\n"
      "press Escape\n"
      "print active pauseScreen\n"
      "quit\n";
  const auto r = testing_support::RunScript(script, {"--script"});
  const std::vector<std::string> want = {"true", "true", "true", "true", "false"};
  ASSERT_EQ(r.lines.size(), want.size()) << r.out;
  EXPECT_EQ(r.lines, want) << r.out;
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

}  // namespace
