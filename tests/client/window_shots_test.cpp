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
#include "platform/engine/scene_catalog.h"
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

// Every scene with a builder: the ordered list, then the bare round clock.
std::vector<std::string> ScenesToShoot() {
  std::vector<std::string> names;
  for (const auto& n : platform::SceneCatalog::Order()) {
    if (platform::SceneCatalog::BuilderFor(n)) names.push_back(n);
  }
  names.push_back("DuelCore");
  return names;
}

// Reads every shot: each a whole 1280x720 screen with content, no two alike.
std::map<std::string, client::Image> ReadDistinctShots(const std::map<std::string, std::filesystem::path>& files) {
  std::map<std::string, client::Image> images;
  for (const auto& [name, path] : files) {
    client::Image image;
    std::string error;
    if (!client::ReadPng(path.string(), image, &error)) {
      ADD_FAILURE() << name << ": " << error;
      continue;
    }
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
  return images;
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
  const auto scenes = ScenesToShoot();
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
  const auto images = ReadDistinctShots(files);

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
  const client::Image& shot = images.at("Arena");
  EXPECT_GT(DifferentShare(shot, backdrop, 370, 320, 120, 260), 0.25) << "no player fighter in the arena shot";
  EXPECT_GT(DifferentShare(shot, backdrop, 790, 320, 120, 260), 0.25) << "no opponent in the arena shot";
  EXPECT_GT(DifferentShare(shot, backdrop, 600, 30, 80, 80), 0.3) << "no countdown in the arena shot";
  EXPECT_LT(DifferentShare(shot, backdrop, 560, 480, 160, 80), 0.05) << "the backdrop itself should match";
}

// A quest on the first map's start (or at `x`, `y`) with `health` of 20.
std::string QuestStoredAt(float x, float y, int health) {
  std::ostringstream s;
  s << "key QuestResume 1\nkey SavedCurrentMapID 0\nkey SavedCurrentMap 1\nkey PlayerPositionX " << x
    << ".0\nkey PlayerPositionY " << y << ".0\nkey PlayerPositionZ 0.0\nkey PlayerLevel 1\nkey PlayerMaxHealth 20\n"
    << "key PlayerCurrentHealth " << health
    << "\nkey PlayerPow 2\nkey CurrentEXP 0\nkey EXPNeeded 4\nscene Quest\nwait 1\n";
  return s.str();
}

// Every screen of the quest, each shot at its moment: the map with its
// choices lit, the token on its way, the battle with both stat sets and the
// opponent's stance, the crit button in its window, the rising labels, both
// pauses, the payout with its banner, the rewards, the rest's heal, the boss,
// the new map after it and the defeat.
TEST_F(WindowShotsTest, EveryQuestScreenHasItsShot) {
  testing_support::TempDir temp;
  const auto dir = ShotsDir(temp);
  std::vector<std::string> names;
  auto shot = [&](const std::string& name) {
    names.push_back(name);
    return "shot " + (dir / ("quest_" + name + ".png")).string() + "\n";
  };
  const std::string walk = QuestStoredAt(400, 380, 14) + shot("01_map") +
                           "set Node@map1Node01 customNode true\nset Node@map1Node01 nodeType 0\n"
                           "call Node@map1Node01 ResetNode\ntap map1Node01\nframes 6\n" +
                           shot("02_token") + "until active battle 5\nwait 3.2\n" + shot("03_battle") +
                           "call QuestBattlePlayer ActivateCritButton\nframes 2\n" + shot("04_crit") +
                           "tap critButton\ncall QuestBattlePlayer DealDamage\nset Node@map1Node01 nodeType 1\n"
                           "call QuestBattleOpponent DealDamage\ncall QuestBattleOpponent DealDamage\n"
                           "call QuestBattleOpponent DealDamage\nframes 12\n" +
                           shot("05_critlabel") + "call QuestBattleController PauseButton\nframes 2\n" +
                           shot("06_battlepause") +
                           "call QuestBattleController ResumeButton\nset QuestBattleController opponentHealth 1\n"
                           "set Node@map1Node01 expToGive 9\ncall QuestBattlePlayer DealDamage\n"
                           "until active postBattle 5\nwait 1.45\n" +
                           shot("07_payout") + "wait 2.5\n" + shot("08_rewards") +
                           "tap plusPowButton\nwait 0.5\ntap mapPauseButton\nframes 2\n" + shot("09_mappause") +
                           "tap mapResumeButton\nset Node@map1Node03 customNode true\nset Node@map1Node03 nodeType 2\n"
                           "call Node@map1Node03 ResetNode\nset QuestModeManager playerCurrentHealth 5\n"
                           "tap map1Node03\nwait 0.6\n" +
                           shot("10_rest") + "quit\n";
  const std::string boss = QuestStoredAt(880, 490, 14) +
                           "set Node@map1Node08 expToGive 0\ntap map1Node08\nuntil active bossIntro 5\nwait 0.5\n" +
                           shot("11_boss") +
                           "until active battle 5\nframes 8\nset QuestBattleController opponentHealth 1\n"
                           "call QuestBattlePlayer DealDamage\nuntil active newMapBanner 8\nwait 0.5\n" +
                           shot("12_newmapbanner") + "until field Node@map1Node08 completed true 5\nwait 0.5\n" +
                           shot("13_newmap") + "quit\n";
  const std::string defeat = QuestStoredAt(400, 380, 2) +
                             "set Node@map1Node01 customNode true\nset Node@map1Node01 nodeType 1\n"
                             "call Node@map1Node01 ResetNode\ntap map1Node01\nuntil active battle 5\nframes 8\n"
                             "set Node@map1Node01 opponentPower 9\ncall QuestBattleOpponent DealDamage\n"
                             "until active gameOverScreen 5\n" +
                             shot("14_gameover") + "quit\n";
  for (const std::string* script : {&walk, &boss, &defeat}) {
    const auto r = testing_support::RunScript(*script, {"--script", "--seed", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.out;
  }
  std::map<std::string, std::filesystem::path> files;
  for (const auto& name : names) files[name] = dir / ("quest_" + name + ".png");
  const auto images = ReadDistinctShots(files);
  ASSERT_EQ(images.size(), names.size());
  // The crit button shows in its window, over the battle as it was.
  EXPECT_GT(DifferentShare(images.at("04_crit"), images.at("03_battle"), 560, 270, 160, 60, 12), 0.3);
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
