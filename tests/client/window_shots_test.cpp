// Drives the real window (`duel --script`) under a display: a screenshot of
// every scene into DUEL_SHOTS_DIR, each checked for content, all different,
// and the arena's fighters and countdown seen over its backdrop; then taps
// and keys through the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include <future>

#include "client/png_writer.h"
#include "core/game_manager.h"
#include "offscreen.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "support/game_test.h"
#include "support/script_runner.h"
#ifdef DUEL_WITH_RELAY
#include "relay/relay_process.h"
#include "server/backend_process.h"
#endif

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

#ifdef DUEL_WITH_RELAY
// The online screens through a real duel-relay and duel-backend: device a
// (a window) names itself in the name window, opens the lobby's panels and
// makes the room "Test"; device c (headless) makes a room of its own; device
// b (a window) waits in a room and backs out of it, fails to make a second
// "Test", sees the rooms in its browser and joins "Test". Both windows are
// shot in the same round; then b leaves and a shows the connection-lost
// notice.
TEST_F(WindowShotsTest, TheOnlineScreensThroughARelay) {
  testing_support::TempDir temp;
  const auto dir = ShotsDir(temp);
  server_test::BackendProcess backend({"--database", (temp.path() / "db.sqlite3").string()});
  relay_test::RelayProcess relay({"--player-ttl-ms", "2000"});
  auto args = [&](const char* device, const char* seed, bool window) {
    std::vector<std::string> a = {"--seed",    seed,
                                  "--data",    (temp.path() / device).string(),
                                  "--relay",   "127.0.0.1:" + std::to_string(relay.port()),
                                  "--backend", "http://127.0.0.1:" + std::to_string(backend.port())};
    if (window) a.insert(a.begin(), "--script");
    return a;
  };
  auto shot = [&](const std::string& name) { return "shot " + (dir / ("online_" + name + ".png")).string() + "\n"; };
  auto lobby = [](const std::string& name) {
    return "realtime on 2\nscene OnlinePlayerSelect\nframes 2\ntap hitoriButton\nuntil scene ConnectMenu 5\n"
           "until active quickMatchButton 30\nuntil active nameWindow 30\ninput nameInput " +
           name + "\n";
  };
  const std::string submit = "tap submitButton\nuntil field Online_Launcher loginSuccess true 30\n";
  const std::string a = lobby("Aki") + shot("lobby_name") + submit + shot("lobby_menu") + "tap createRoomButton\n" +
                        shot("lobby_create") + "tap quickJoinButton\nuntil scene OnlineArena 90\nbot on\n" +
                        "until field Online_Timer timer04 true 30\n" + shot("round_player_one") +
                        "bot off\nuntil active connectionLost 60\n" + shot("connection_lost") +
                        "set GameManager win true\nscene OnlineMatchResults\nwait 1\n" + shot("results_win") + "quit\n";
  const std::string b = lobby("Ben") + submit + "wait 8\ntap createRoomButton\ntap confirmCreateButton\nwait 1\n" +
                        shot("lobby_waiting") + "tap loadingScreenBackButton\nuntil active menuButtons 30\n" +
                        "tap createRoomButton\ntap quickJoinButton\nuntil active errorScreen 30\n" +
                        shot("lobby_error") + "tap closeErrorButton\ntap roomBrowserButton\nwait 1.5\n" +
                        shot("room_browser") + "tap room:Test\nuntil scene OnlineArena 60\nbot on\n" +
                        "until field Online_Timer timer04 true 30\n" + shot("round_player_two") + "wait 1\nquit\n";
  const std::string c = lobby("Cho") + submit + "tap createRoomButton\ntap confirmCreateButton\nwait 60\nquit\n";
  auto one = std::async(std::launch::async, [&] { return testing_support::RunScript(a, args("a", "7", true)); });
  auto three = std::async(std::launch::async,
                          [&] { return testing_support::RunScriptWith(DUEL_SCRIPT_BIN, c, args("c", "9", false)); });
  auto two = std::async(std::launch::async, [&] { return testing_support::RunScript(b, args("b", "8", true)); });
  const auto ra = one.get(), rb = two.get(), rc = three.get();
  EXPECT_EQ(ra.exitCode, 0) << ra.out;
  EXPECT_EQ(rb.exitCode, 0) << rb.out;
  EXPECT_EQ(rc.exitCode, 0) << rc.out;
  if (HasFailure()) std::cerr << "device c:\n" << rc.out << "\ndevice b:\n" << rb.out << "\n";
  std::map<std::string, client::Image> images;
  for (const char* name : {"lobby_name", "lobby_menu", "lobby_create", "lobby_waiting", "lobby_error", "room_browser",
                           "round_player_one", "round_player_two", "connection_lost", "results_win"}) {
    client::Image image;
    std::string error;
    ASSERT_TRUE(client::ReadPng((dir / (std::string("online_") + name + ".png")).string(), image, &error))
        << name << ": " << error << "\n"
        << ra.out << "\n"
        << rb.out;
    EXPECT_GT(client_test::DistinctColours(image), 40) << name << " looks blank";
    images[name] = std::move(image);
  }
  // Each panel replaces the one before: the centre of the screen changes.
  const char* order[] = {"lobby_name",  "lobby_menu",   "lobby_create",     "lobby_waiting",
                         "lobby_error", "room_browser", "round_player_one", "connection_lost"};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
    EXPECT_GT(DifferentShare(images[order[i]], images[order[i + 1]], 340, 200, 600, 400, 12), 0.02)
        << order[i] << " and " << order[i + 1] << " look the same";
  }
  EXPECT_GT(DifferentShare(images["room_browser"], images["round_player_two"], 340, 200, 600, 400, 12), 0.02)
      << "device b never reached the round";
}
#endif

}  // namespace
