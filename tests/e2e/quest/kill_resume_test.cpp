// The game killed (SIGKILL) at random moments of a bot-played quest, then
// opened again on the same data folder: it always resumes at a node or the
// starting point of the saved map, with that save's statistics. A few kills
// here; DUEL_QUEST_KILLS sets how many (bench/quest/kill_resume.sh runs 20).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/local_device.h"
#include "platform/engine/engine.h"
#include "platform/storage/memory_settings.h"
#include "quest/map/node.h"
#include "quest/map/node_starting_point.h"
#include "quest_e2e_support.h"

namespace {

using testing_support::RunScript;
using testing_support::TempDir;

// Where every node and starting point of each map stands, and the names of
// the nodes a node opens, read from the quest scene itself.
struct Place {
  std::string map;
  std::vector<std::string> opens;  // a starting point: the map's entry nodes
};
std::map<std::pair<float, float>, Place> Places() {
  platform::MemorySettings settings;
  platform::LocalDevice device;
  platform::Engine::Config config;
  config.settings = &settings;
  config.device = &device;
  platform::Engine engine(config);
  engine.LoadSceneNow("Quest");
  std::map<std::pair<float, float>, Place> places;
  engine.ForEachObject([&](platform::GameObject& o) {
    const platform::GameObject* map = o.parent();
    if (!map) return;
    const platform::Vec3 at = o.WorldPosition();
    if (auto* node = o.GetComponent<quest::Node>()) {
      Place& p = places[{at.x, at.y}];
      p.map = map->name();
      for (auto& next : node->nextNodes) p.opens.push_back(next->gameObject().name());
    } else if (o.GetComponent<quest::NodeStartingPoint>()) {
      Place& p = places[{at.x, at.y}];
      p.map = map->name();
      for (auto* n : map->GetComponentsInChildren<quest::Node>(true)) {
        if (n->isFirstNode) p.opens.push_back(n->gameObject().name());
      }
    }
  });
  return places;
}

// The stored settings as the file holds them.
struct Stored {
  std::map<std::string, std::string> ints, floats;
};
Stored ReadStore(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  // {"floats": {"K": v, ...}, "ints": {"K": v, ...}}: small enough to scan by hand.
  Stored s;
  const std::string text = all.str();
  for (auto [section, out] : {std::pair{std::string("\"floats\""), &s.floats}, {std::string("\"ints\""), &s.ints}}) {
    std::size_t at = text.find(section);
    if (at == std::string::npos) continue;
    const std::size_t open = text.find('{', at), close = text.find('}', open);
    std::string body = text.substr(open + 1, close - open - 1);
    std::stringstream items(body);
    for (std::string item; std::getline(items, item, ',');) {
      const std::size_t q1 = item.find('"'), q2 = item.find('"', q1 + 1), colon = item.find(':', q2);
      if (q1 == std::string::npos || colon == std::string::npos) continue;
      std::string value = item.substr(colon + 1);
      value.erase(0, value.find_first_not_of(" \n"));
      value.erase(value.find_last_not_of(" \n") + 1);
      (*out)[item.substr(q1 + 1, q2 - q1 - 1)] = value;
    }
  }
  return s;
}

// Starts the driver on `data` playing the quest with the bot and kills it after `delay`.
void PlayAndKill(const std::filesystem::path& data, std::chrono::milliseconds delay, int seed) {
  int toChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(toChild[0], 0);
    close(toChild[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    const std::string dir = data.string(), s = std::to_string(seed);
    const char* exe = std::getenv("DUEL_SCRIPT");
    execl(exe, exe, "--data", dir.c_str(), "--seed", s.c_str(), "--backend", quest_e2e::kNoBackend, nullptr);
    _exit(127);
  }
  close(toChild[0]);
  const std::string script = "scene Quest\nbot on\nwait 100000\nquit\n";
  ASSERT_EQ(write(toChild[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(toChild[1]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
}

TEST(QuestKillResume, AKilledQuestResumesOnASavedPlaceWithThatSavesStatistics) {
  const char* count = std::getenv("DUEL_QUEST_KILLS");
  const int kills = count && *count ? std::atoi(count) : 3;
  const auto places = Places();
  // How long this build takes to open the quest and play the 300 s of game
  // time a bot's run lasts at most (about 250 s on average): the kills fall inside it.
  TempDir probe;
  const auto start = std::chrono::steady_clock::now();
  RunScript("scene Quest\nbot on\nwait 300\nquit\n",
            {"--data", probe.path().string(), "--seed", "1", "--backend", quest_e2e::kNoBackend});
  const auto run = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 rng(2026);
  std::uniform_int_distribution<int> delayMs(static_cast<int>(run.count() / 10), static_cast<int>(run.count()));
  int resumed = 0;
  for (int k = 0; k < kills; ++k) {
    // A kill that finds no quest to resume (none saved yet, or the run was
    // already lost) checks only that the next opening starts afresh; it is
    // tried again earlier in a new run, twice at most.
    std::unique_ptr<TempDir> data;
    Stored stored;
    int delay = delayMs(rng);
    for (int attempt = 0; attempt < 3; ++attempt, delay /= 2) {
      data = std::make_unique<TempDir>();
      PlayAndKill(data->path(), std::chrono::milliseconds(delay), k + 1);
      stored = ReadStore(data->path() / "settings.json");
      if (stored.ints.count("QuestResume") && stored.ints.at("QuestResume") == "1") break;
      const auto fresh = RunScript(
          "scene Quest\nframes 30\nprint field QuestModeManager loadingIn\n"
          "print field QuestModeManager playerLevel\nquit\n",
          {"--data", data->path().string(), "--backend", quest_e2e::kNoBackend});
      EXPECT_EQ(fresh.lines, (std::vector<std::string>{"false", "1"})) << quest_e2e::Joined(fresh.lines);
    }
    SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(delay) + " ms");
    if (stored.ints.count("QuestResume") == 0 || stored.ints.at("QuestResume") != "1") continue;
    ++resumed;
    const std::pair<float, float> at{std::stof(stored.floats.at("PlayerPositionX")),
                                     std::stof(stored.floats.at("PlayerPositionY"))};
    ASSERT_TRUE(places.count(at)) << "the saved position " << at.first << "," << at.second << " is no node";
    const Place& place = places.at(at);
    const int mapId = std::stoi(stored.ints.at("SavedCurrentMapID"));
    EXPECT_EQ(place.map, "map" + std::to_string(mapId + 1)) << "the position is not on the saved map";
    const char* stats[6] = {"PlayerLevel", "PlayerMaxHealth", "PlayerCurrentHealth",
                            "PlayerPow",   "CurrentEXP",      "EXPNeeded"};
    const int level = std::stoi(stored.ints.at("PlayerLevel"));
    EXPECT_EQ(std::stoi(stored.ints.at("EXPNeeded")), 2 * level + 2);
    EXPECT_LT(std::stoi(stored.ints.at("CurrentEXP")), 2 * level + 2);
    EXPECT_GT(std::stoi(stored.ints.at("PlayerCurrentHealth")), 0);

    std::string script =
        "scene Quest\nframes 30\nprint field QuestModeManager loadingIn\n"
        "print field QuestModeManager currentMapID\n";
    const char* fields[6] = {"playerLevel", "playerMaxHealth", "playerCurrentHealth",
                             "playerPower", "currentEXP",      "expNeeded"};
    for (const char* f : fields) script += std::string("print field QuestModeManager ") + f + "\n";
    for (const auto& n : place.opens) script += "print field Node@" + n + " selectable\n";
    const auto r = RunScript(script + "quit\n", {"--data", data->path().string(), "--backend", quest_e2e::kNoBackend});
    ASSERT_EQ(r.lines.size(), 8 + place.opens.size()) << quest_e2e::Joined(r.lines);
    EXPECT_EQ(r.lines[0], "false") << "the token never settled";
    EXPECT_EQ(r.lines[1], std::to_string(mapId));
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(r.lines[2 + static_cast<std::size_t>(i)], stored.ints.at(stats[i])) << stats[i];
    for (std::size_t i = 0; i < place.opens.size(); ++i) {
      EXPECT_EQ(r.lines[8 + i], "true") << place.opens[i] << " is not open after the resume";
    }
  }
  std::printf("%d kills, %d resumed from a save\n", kills, resumed);
  EXPECT_GT(resumed, 0);
}

}  // namespace
