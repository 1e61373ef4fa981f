// Drives the real window (`duel --script`) under a display: a screenshot of
// every scene into DUEL_SHOTS_DIR, each checked for content, all different,
// and the arena's fighters and countdown seen over its backdrop; then taps
// and keys through the window.
#include <gtest/gtest.h>

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include <future>

#include "client/png_writer.h"
#include "core/game_manager.h"
#include "offscreen.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "server/backend_process.h"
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
  EXPECT_GT(DifferentShare(shot, backdrop, 600, 92, 80, 80), 0.3) << "no countdown in the arena shot";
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
// choices lit and the first visit's guide, the token on its way, the battle
// with both stat sets and the opponent's stance, the crit button in its
// window, the rising labels, both pauses, the payout with its banner, the
// rewards, the rest's heal, the boss, the new map after it, the defeat with
// how far the run went, and the guide again from the map's pause panel.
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
                           "tap mapGuideButton\nframes 2\n" + shot("15_guideagain") +
                           "set Node@map1Node03 customNode true\nset Node@map1Node03 nodeType 2\n"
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

// Moments inside the screens, each saved beside the scenes' shots: the
// dojo's command, verdict and closing card, the arena's clash, a strike with
// its lost heart breaking, the countdown's pulse, a tell, the boss
// introduction and a fallen fighter, the rewards named, the Dummy's place on
// the character screen, and the swipe seen sweeping over and off a change.
TEST_F(WindowShotsTest, MomentsOfTheDuelScreens) {
  testing_support::TempDir temp;
  const auto dir = ShotsDir(temp);
  struct Moment {
    const char* name;
    const char* script;  // run before the shot
  };
  const Moment moments[] = {
      {"PlayerSelect_dummy", "scene PlayerSelect\nset GameManager dummyUnlocked true\nwait 1.5\n"},
      {"swipe_sweeping_in", "tap hitoriButton\nwait 0.15\n"},
      {"swipe_sweeping_out", "wait 0.5\n"},
      {"Dojo_command", "scene Dojo\nwait 2\n"},
      {"Dojo_verdict", "wait 8\n"},
      // A right answer: its verdict under the command it answers.
      {"Dojo_good", "call TutorialPlayerOne SelectHighAttack\nuntil field TutorialMaster sayGood true 20\nframes 3\n"},
      {"Dojo_complete", "set TutorialMaster sayBaka false\nset TutorialMaster tutorialComplete true\nframes 2\n"},
      {"Arena_clash", "seed 1\nscene Arena\nset GameManager selectedHitori true\nwait 9.4\n"},
      {"Arena_strike", "seed 7\nscene Arena\nset GameManager selectedHitori true\nwait 9.6\n"},
      {"Arena_countdown_pulse",
       "seed 7\nkey resumeP2Character 0\nscene Arena\nset GameManager medium true\nwait 3.07\n"},
      {"Arena_tell", "wait 1.35\n"},
      {"Arena_boss",
       "key resumeP2Character 0\nkey resumeP1Health 0\nkey resumeP2Health 0\nscene Arena\n"
       "set GameManager medium false\nset GameManager easy true\nset GameManager wins 2\nwait 1\n"},
      {"Arena_fallen",
       "seed 3\nkey resumeP1Health 1\nkey resumeP2Health 1\nkey resumeP2Character 0\nscene Arena\n"
       "set GameManager easy false\nset GameManager wins 0\nset GameManager bossFight false\nwait 10.9\n"},
      {"MatchResults_unlock",
       "scene MatchResults\nset GameManager easy true\nset GameManager win true\n"
       "set GameManager wins 3\nwait 1.5\n"},
  };
  std::ostringstream script;
  std::map<std::string, std::filesystem::path> files;
  for (const Moment& m : moments) {
    files[m.name] = dir / (std::string("moment_") + m.name + ".png");
    script << m.script << "shot " << files[m.name].string() << "\n";
  }
  script << "quit\n";
  const auto result = testing_support::RunScript(script.str(), {"--script", "--seed", "7"});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  for (const auto& [name, path] : files) {
    client::Image image;
    std::string error;
    ASSERT_TRUE(client::ReadPng(path.string(), image, &error)) << name << ": " << error << "\n" << result.out;
    EXPECT_GT(client_test::DistinctColours(image), 40) << name << " looks blank";
    if (name.rfind("swipe_", 0) != 0) continue;
    // Mid-sweep the swipe's ink covers part of the screen, not all of it.
    int ink = 0;
    for (int y = 0; y < image.height; y += 4) {
      for (int x = 0; x < image.width; x += 4) {
        const std::uint8_t* px = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        ink += px[0] < 24 && px[1] < 22 && px[2] < 28;
      }
    }
    const double share = ink / static_cast<double>((image.width / 4) * (image.height / 4));
    EXPECT_GT(share, 0.1) << name << ": the swipe is not on the screen";
    EXPECT_LT(share, 0.9) << name << ": the swipe covers the screen flat";
  }
}

// The menus' and boards' states a player meets after the screen opens, each
// saved as a shot ("state_*.png"), against a real duel-backend: the rules'
// sixth page, the first-run rules pop-up, a name prompt over its board, a
// refused name on the board and in the results' prompt, a full board with a
// name of 25 wide letters, mode select's name prompt and ad, and the pause
// pop-up over the match.
TEST_F(WindowShotsTest, TheMenusAndBoardsShowTheirStates) {
  if (!server_test::BackendProcess::Built()) GTEST_SKIP() << "duel-backend is not built";
  testing_support::TempDir temp;
  const auto dir = ShotsDir(temp);
  server_test::BackendProcess backend({"--database", (temp.path() / "backend.sqlite3").string()});
  const std::string url = "http://127.0.0.1:" + std::to_string(backend.port());
  auto play = [&](const std::string& device, const std::string& script) {
    const auto r = testing_support::RunScript(
        "realtime on\n" + script + "quit\n",
        {"--script", "--seed", "7", "--data", (temp.path() / device).string(), "--backend", url});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    return r;
  };
  // Players already on the SHIKATSU board, one with the widest name there is.
  const struct {
    const char* device;
    const char* name;
    int streak;
  } players[] = {{"w", "WWWWWWWWWWWWWWWWWWWWWWWWW", 41}, {"kenji", "Kenji", 12}, {"mai", "Mai the Quick", 7}};
  for (const auto& p : players) {
    play(p.device, "scene MoreShikatsuLeaderboard\nset GameManager wins " + std::to_string(p.streak) +
                       "\nuntil active submitButton 10\ninput nameInput " + p.name +
                       "\ntap submitButton\nuntil active backButton 10\nwait 0.5\n");
  }

  auto shot = [&](const std::string& what) { return "shot " + (dir / ("state_" + what + ".png")).string() + "\n"; };
  // The match first, before the SHIKATSU run below changes the game's state.
  const std::string script =
      "scene Arena\nset GameManager selectedHitori true\nwait 4\npress Escape\nwait 0.5\n" + shot("Arena_paused") +
      "scene Rules\nwait 0.5\ncall Rules_MenuController NextToPageTwo\ncall Rules_MenuController NextToPageThree\n"
      "call Rules_MenuController NextToPageFour\ncall Rules_MenuController NextToPageFive\n"
      "call Rules_MenuController NextToPageSix\nwait 1\n" +
      shot("Rules_page6") + "scene MainMenu\nwait 1\ntap playButton\nwait 1\n" + shot("MainMenu_rulesPopUp") +
      // After a SHIKATSU match a new player is asked for a name over the board.
      "scene ShikatsuLeaderboard\nset GameManager chaos true\nset GameManager wins 3\n"
      "until active submitButton 10\nwait 0.5\n" +
      shot("ShikatsuLeaderboard_namePrompt") +
      "input nameInput kenji\ntap submitButton\nuntil active exitButton 10\nuntil active row 10\nwait 1\n"
      "print text boardNameRefusal\nprint rows rowsParent\n" +
      shot("ShikatsuLeaderboard_refusedName") +
      "scene MatchResults\nset GameManager chaos true\nuntil active submitButton 10\n"
      "input nameInput Ke\ntap submitButton\nwait 1\nprint active nameWindow\nprint text nameRefusal\n" +
      shot("MatchResults_refusedName") +
      "scene ModeSelect\nreachability lan\nwait 0.5\ntap questButton\nuntil active nameWindow 10\nwait 0.5\n" +
      shot("ModeSelect_namePrompt") +
      "tap submitNameButton\nframes 2\nprint active nameWindow\nprint text nameRefusal\n" +
      shot("ModeSelect_emptyName") + "scene ModeSelect\nads normal\nwait 0.5\ntap onlineButton\nwait 2\n" +
      shot("ModeSelect_ad");
  const auto r = play("newcomer", script);
  EXPECT_EQ(r.AnswerTo("print text boardNameRefusal"),
            "Your name was not saved. Another player already has that name.");
  const std::string rows = r.AnswerTo("print rows rowsParent");
  EXPECT_NE(rows.find("WWWWWWWWWWWWWWWWWWWWWWWWW | 41"), std::string::npos) << rows;
  EXPECT_EQ(r.AnswerTo("print active nameWindow"), "true") << "a refused name leaves the results' prompt open";
  EXPECT_EQ(r.AnswerTo("print text nameRefusal"), "That name is too short: use 3 to 25 characters.");
  EXPECT_EQ(r.AnswerTo("print active nameWindow", 1), "true") << "an empty name does not go on";
  EXPECT_EQ(r.AnswerTo("print text nameRefusal", 1), "Type a name first: use 3 to 25 characters.");
  for (const char* what :
       {"Rules_page6", "MainMenu_rulesPopUp", "ShikatsuLeaderboard_namePrompt", "ShikatsuLeaderboard_refusedName",
        "MatchResults_refusedName", "ModeSelect_namePrompt", "ModeSelect_emptyName", "ModeSelect_ad", "Arena_paused"}) {
    client::Image image;
    std::string error;
    EXPECT_TRUE(client::ReadPng((dir / ("state_" + std::string(what) + ".png")).string(), image, &error))
        << what << ": " << error;
  }
}

// The online boards of a deployment that rates the matches its relay
// witnessed (the test reports them as the relay would): the results screen
// shows the player's rating, its NEXT leads to the win-streak board; the win-streak and
// lifetime-wins boards show each row's rating beside its value, NEXT leads on
// to the rating board ("ratings_*.png"), and Esc leaves it for the lobby.
TEST_F(WindowShotsTest, TheOnlineBoardsShowEachPlayersRating) {
  if (!server_test::BackendProcess::Built()) GTEST_SKIP() << "duel-backend is not built";
  testing_support::TempDir temp;
  const auto dir = ShotsDir(temp);
  const std::string credential = "the relay's credential of this test";
  std::ofstream((temp.path() / "relay.credential").string()) << credential << "\n";
  server_test::BackendProcess backend({"--database", (temp.path() / "backend.sqlite3").string(),
                                       "--service-credential-file", (temp.path() / "relay.credential").string()});
  httplib::Client http("127.0.0.1", backend.port());
  using nlohmann::json;
  struct Account {
    std::string id, token;
  };
  auto post = [&](const std::string& path, const json& body, const std::string& token) {
    auto reply = http.Post(path, {{"Authorization", "Bearer " + token}}, body.dump(), "application/json");
    EXPECT_TRUE(reply && reply->status == 200) << path << " " << (reply ? reply->body : "no reply");
    return reply ? json::parse(reply->body, nullptr, false) : json();
  };
  std::map<std::string, Account> players;
  // The window's own device is "rin"; the widest name there is sits beside the ratings too.
  for (const char* name : {"Rin", "Aki", "Ben", "Cho", "WWWWWWWWWWWWWWWWWWWWWWWWW"}) {
    const std::string device = name[0] == 'W' ? "wide" : std::string(name) + "-device";
    const json login = post("/v1/login", {{"customId", device}, {"createAccount", true}}, "");
    players[name] = {login.value("accountId", ""), login.value("sessionToken", "")};
    post("/v1/display-name", {{"displayName", name}}, players[name].token);
  }
  const std::pair<const char*, const char*> matches[] = {{"Rin", "Aki"},
                                                         {"Rin", "Ben"},
                                                         {"Aki", "Ben"},
                                                         {"WWWWWWWWWWWWWWWWWWWWWWWWW", "Cho"},
                                                         {"Cho", "Ben"},
                                                         {"Rin", "Cho"},
                                                         {"WWWWWWWWWWWWWWWWWWWWWWWWW", "Aki"}};
  int number = 0;
  for (const auto& [winner, loser] : matches) {
    post("/v1/relay/match-result",
         {{"matchId", "match-" + std::to_string(++number)},
          {"winner", players[winner].id},
          {"loser", players[loser].id}},
         credential);
  }
  std::filesystem::create_directories(temp.path() / "rin");
  std::ofstream((temp.path() / "rin" / "device-id").string()) << "Rin-device\n";

  auto shot = [&](const std::string& what) { return "shot " + (dir / ("ratings_" + what + ".png")).string() + "\n"; };
  const std::string show = "until active row 10\nwait 1\nprint rows rowsParent\n";
  const auto r = testing_support::RunScript(
      // The results screen of Rin's fourth win: its rating is the backend's.
      "realtime on\nscene MainMenu\nframes 2\nset GameManager win true\nset GameManager onlineWinStreak 3\n"
      "set GameManager onlineLifetimeWins 3\nscene OnlineMatchResults\n"
      "until field Online_MatchResultsController loginSuccess true 10\nwait 1.5\nprint text ratingNumber\n" +
          shot("OnlineMatchResults") + "tap nextButton\nuntil scene OnlineWinStreakLeaderboard 5\n" + show +
          shot("OnlineWinStreakLeaderboard") +
          "tap nextButton\nuntil scene OnlineLifetimeWinsLeaderboard 5\n" + show +
          shot("OnlineLifetimeWinsLeaderboard") + "tap nextButton\nuntil scene OnlineRatingLeaderboard 5\n" + show +
          shot("OnlineRatingLeaderboard") + "press Escape\nuntil scene ConnectMenu 5\nprint scene\nquit\n",
      {"--script", "--seed", "7", "--data", (temp.path() / "rin").string(), "--backend",
       "http://127.0.0.1:" + std::to_string(backend.port())});
  EXPECT_EQ(r.exitCode, 0) << r.out;

  // Every player's rating as the backend keeps it.
  std::map<std::string, std::string> rating;
  auto board = http.Get("/v1/leaderboards/Online_Rating?max=10", {{"Authorization", "Bearer " + players["Rin"].token}});
  ASSERT_TRUE(board && board->status == 200);
  const json ratings = json::parse(board->body);
  for (const auto& e : ratings["entries"]) {
    rating[e.value("displayName", "")] = std::to_string(e["value"].get<int>());
  }
  ASSERT_EQ(rating.size(), players.size());
  EXPECT_EQ(r.AnswerTo("print text ratingNumber"), rating["Rin"]) << r.out;
  // Rows: "rank | name | value | rating | colour" on the two boards, "rank | name | rating | colour" on its own.
  auto cells = [](const std::string& row) {
    std::vector<std::string> out;
    for (std::size_t from = 0, bar; (bar = row.find(" | ", from)) != std::string::npos; from = bar + 3)
      out.push_back(row.substr(from, bar - from));
    return out;
  };
  // Ben, who never won, is on the rating board alone.
  const std::size_t listed[] = {players.size() - 1, players.size() - 1, players.size()};
  for (int nth = 0; nth < 3; ++nth) {
    std::istringstream rows(r.AnswerTo("print rows rowsParent", nth));
    std::size_t count = 0;
    for (std::string row; std::getline(rows, row) && row != ".";) {
      const auto c = cells(row);
      ASSERT_EQ(c.size(), nth < 2 ? 4u : 3u) << row;
      ASSERT_TRUE(rating.count(c[1])) << row;
      EXPECT_EQ(c[nth < 2 ? 3 : 2], rating[c[1]]) << "board " << nth << ": " << row;
      ++count;
    }
    EXPECT_EQ(count, listed[nth]) << r.AnswerTo("print rows rowsParent", nth);
  }
  EXPECT_EQ(r.AnswerTo("print scene").substr(0, 11), "ConnectMenu") << r.out;
  std::map<std::string, std::filesystem::path> files;
  for (const char* name : {"OnlineMatchResults", "OnlineWinStreakLeaderboard", "OnlineLifetimeWinsLeaderboard",
                           "OnlineRatingLeaderboard"})
    files[name] = dir / ("ratings_" + std::string(name) + ".png");
  EXPECT_EQ(ReadDistinctShots(files).size(), files.size());
}

// Once the lobby has shown its banner it stays at the top centre of every
// screen: each screen met after it is shot with the banner ("banner_*.png"),
// with the locked buttons' notices on the way.
TEST_F(WindowShotsTest, TheBannerStaysOverEveryScreenAndCoversNothing) {
  testing_support::TempDir temp;
  const auto dir = ShotsDir(temp);
  std::vector<std::string> names;
  auto shot = [&](const std::string& name) {
    names.push_back(name);
    return "shot " + (dir / ("banner_" + name + ".png")).string() + "\n";
  };
  std::string script = "scene ConnectMenu\nwait 2\nprint active adBanner\n";
  for (const char* scene :
       {"MainMenu", "MoreMenu", "LeaderboardSelect", "MoreShikatsuLeaderboard", "Contact", "Credits", "ModeSelect",
        "DifficultySelect", "PlayerSelect", "Arena", "MatchResults", "Quest", "QuestLeaderboard"}) {
    script += std::string("scene ") + scene + "\nwait 1.5\n" + shot(scene);
  }
  script += "scene DifficultySelect\nwait 1\ntap fakeMediumButton\nframes 2\nprint text lockedNotice\n" +
            shot("DifficultySelect_locked") + "scene MoreMenu\nwait 1\ntap fakeRankButton\nframes 2\n" +
            shot("MoreMenu_locked") + "scene PlayerSelect\nwait 1\ntap fakeIbaraButton\nframes 2\n" +
            shot("PlayerSelect_locked") + "quit\n";
  const auto r = testing_support::RunScript(script, {"--script", "--seed", "7"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.AnswerTo("print active adBanner"), "true") << r.out;
  EXPECT_EQ(r.AnswerTo("print text lockedNotice"), "Win a 1ST DAN run to unlock 5TH DAN.") << r.out;
  std::map<std::string, std::filesystem::path> files;
  for (const auto& name : names) files[name] = dir / ("banner_" + name + ".png");
  const auto images = ReadDistinctShots(files);
  EXPECT_EQ(images.size(), names.size());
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

// The settings screen in the real window, reached from MORE with a click:
// the music turned down by clicks, a key changed by pressing it, a pad plugged
// in to walk to the music's "+" and press it, and back with the pad's B. A
// second run on the same data folder finds the levels and the key as left,
// and the changed key does its action in a match.
TEST_F(WindowShotsTest, TheSettingsScreenKeepsVolumesAndKeysAcrossARestart) {
  testing_support::TempDir temp;
  const auto dir = ShotsDir(temp);
  const std::string data = (temp.path() / "data").string();
  auto shot = [&](const std::string& name) { return "shot " + (dir / ("settings_" + name + ".png")).string() + "\n"; };
  const std::string first = "scene MoreMenu\nwait 1.5\n" + shot("more") + "click 640 550\nwait 1.5\nprint scene\n" +
                            shot("screen") +
                            "click 600 200\nclick 600 200\nclick 600 200\n"  // music "-" three times
                            "click 490 608\nframes 2\n" +                    // ATTACK HIGH's key
                            shot("waiting") +
                            "press Return\nprint text keyButton3\npress w\nframes 2\n" +
                            "print text keyButton3\nclick 460 340\nframes 2\n" +  // mute, and back on
                            "print text muteButton\nprint field AudioManager muted\nclick 460 340\nframes 2\n" +

                            "pad attach\nframes 3\npad count\n"
                            "pad press dpdown\npad press dpright\nframes 2\n" +
                            shot("pad_focus") + "pad press a\nframes 2\nprint text musicValue\n" +
                            // Fullscreen and back, after the shots (a display larger than the
                            // window would make them larger).
                            "click 840 340\nframes 2\nprint text fullscreenButton\n"
                            "click 840 340\nframes 2\nprint text fullscreenButton\n" +
                            "pad press b\nwait 1.5\nprint scene\nquit\n";
  const auto r1 = testing_support::RunScript(first, {"--script", "--data", data});
  EXPECT_EQ(r1.exitCode, 0) << r1.out;
  EXPECT_EQ(r1.AnswerTo("print scene"), "Settings 26") << r1.out;
  EXPECT_EQ(r1.AnswerTo("print text keyButton3"), "PRESS A KEY") << "Enter is not a key to give away\n" << r1.out;
  EXPECT_EQ(r1.AnswerTo("print text keyButton3", 1), "W") << r1.out;
  EXPECT_EQ(r1.AnswerTo("print text muteButton"), "SOUND: MUTED") << r1.out;
  EXPECT_EQ(r1.AnswerTo("print field AudioManager muted"), "true") << r1.out;
  EXPECT_EQ(r1.AnswerTo("print text fullscreenButton"), "FULLSCREEN: ON") << r1.out;
  EXPECT_EQ(r1.AnswerTo("print text fullscreenButton", 1), "FULLSCREEN: OFF") << r1.out;
  EXPECT_EQ(r1.AnswerTo("pad count"), "pads 1") << r1.out;
  EXPECT_EQ(r1.AnswerTo("print text musicValue"), "80%") << r1.out;
  EXPECT_EQ(r1.AnswerTo("print scene", 1), "MoreMenu 11") << r1.out;

  const std::string second =
      "scene Settings\nwait 1\nprint text musicValue\nprint text keyButton3\nprint text keyButton7\n"
      "print key keyAttackHigh\nprint key muted\nscene Arena\nset GameManager selectedHitori true\nwait 3.5\n"
      "press w\nprint field PlayerOneController highAttackSelected\nquit\n";
  const auto r2 = testing_support::RunScript(second, {"--script", "--data", data});
  EXPECT_EQ(r2.exitCode, 0) << r2.out;
  EXPECT_EQ(r2.AnswerTo("print text musicValue"), "80%") << r2.out;
  EXPECT_EQ(r2.AnswerTo("print text keyButton3"), "W") << r2.out;
  EXPECT_EQ(r2.AnswerTo("print text keyButton7"), "SPACE") << r2.out;
  EXPECT_EQ(r2.AnswerTo("print key keyAttackHigh"), std::to_string(SDLK_w)) << r2.out;
  EXPECT_EQ(r2.AnswerTo("print key muted"), "0") << r2.out;
  EXPECT_EQ(r2.AnswerTo("print field PlayerOneController highAttackSelected"), "true") << r2.out;

  std::map<std::string, std::filesystem::path> files;
  for (const char* name : {"more", "screen", "waiting", "pad_focus"})
    files[name] = dir / (std::string("settings_") + name + ".png");
  const auto images = ReadDistinctShots(files);
  ASSERT_EQ(images.size(), files.size());
  // The music's level reads 70% on the pad's shot where it read 100%.
  EXPECT_GT(DifferentShare(images.at("screen"), images.at("pad_focus"), 670, 180, 100, 40, 12), 0.05);
  // The ring the pad walked to sits around the music's "+".
  EXPECT_GT(DifferentShare(images.at("screen"), images.at("pad_focus"), 780, 160, 120, 10, 12), 0.2);
}

// A pad plugged in during a match plays it: the d-pad attacks, the face
// buttons taunt, Start pauses; on the pause panel the d-pad walks from the
// ringed RESUME to SETTINGS, whose pop-up A opens and B closes, and Start
// resumes. Pulled out the pad is let go, and one plugged in again is picked
// up, all without a restart.
TEST_F(WindowShotsTest, AGamepadPlaysTheArenaAndIsPickedUpAndLetGoWhilePlaying) {
  testing_support::TempDir temp;
  const auto dir = ShotsDir(temp);
  const auto popup = dir / "settings_arena_pause.png";
  const std::string script =
      "scene Arena\nset GameManager selectedHitori true\nwait 3.5\n"
      "pad count\npad attach\nframes 3\npad count\n"
      "pad press dpup\nframes 1\nprint field PlayerOneController highAttackSelected\n"
      "pad press y\nframes 1\nprint field PlayerOneController highTaunt\n"
      "pad press start\nframes 1\nprint active pauseScreen\n"
      "pad press dpdown\npad press a\nframes 2\nprint active settingsPopup\n"
      "shot " +
      popup.string() +
      "\n"
      "pad press b\nframes 1\nprint active settingsPopup\nprint active pauseScreen\n"
      "pad press start\nframes 1\nprint active pauseScreen\n"
      "pad detach\nframes 3\npad count\n"
      "pad attach\nframes 3\npad count\n"
      "pad press dpdown\nframes 1\nprint field PlayerOneController lowAttackSelected\n"
      "quit\n";
  const auto r = testing_support::RunScript(script, {"--script"});
  const std::vector<std::string> want = {
      "pads 0", "pads 1", "true",  "true",   "true",   "true", "shot " + popup.string(),
      "false",  "true",   "false", "pads 0", "pads 1", "true"};
  EXPECT_EQ(r.lines, want) << r.out;
  EXPECT_EQ(r.exitCode, 0) << r.out;
  client::Image image;
  std::string error;
  ASSERT_TRUE(client::ReadPng(popup.string(), image, &error)) << error;
  EXPECT_GT(client_test::DistinctColours(image), 40);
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
  relay_test::RelayProcess relay(
      {"--player-ttl-ms", "2000", "--backend", "http://127.0.0.1:" + std::to_string(backend.port())});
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
           name + "\nwait 1\n";  // the swipe sweeps off the new screen first
  };
  const std::string submit = "tap submitButton\nuntil field Online_Launcher loginSuccess true 30\nwait 0.5\n";
  const std::string a = lobby("Aki") + shot("lobby_name") + submit + shot("lobby_menu") + "tap createRoomButton\n" +
                        shot("lobby_create") + "tap quickJoinButton\nuntil scene OnlineArena 90\nbot on\n" +
                        "until field Online_Timer timer04 true 30\n" + shot("round_player_one") +
                        "bot off\nuntil active connectionLost 60\n" + shot("connection_lost") +
                        // The results of a won match, for a player with a record.
                        "set GameManager win true\nset GameManager onlineWinStreak 3\n"
                        "set GameManager onlineLifetimeWins 12\nset GameManager onlineLifetimeLosses 5\n"
                        "scene OnlineMatchResults\nwait 1\n" +
                        shot("results_win") + "quit\n";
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

// A relay that checks logins turns away a device that could not sign in (its
// backend is not there): the lobby's error panel says so in words and offers
// TRY AGAIN.
TEST_F(WindowShotsTest, ARefusedLoginShowsTheLobbysErrorPanel) {
  testing_support::TempDir temp;
  const auto dir = ShotsDir(temp);
  server_test::BackendProcess backend({"--database", (temp.path() / "db.sqlite3").string()});
  relay_test::RelayProcess relay({"--backend", "http://127.0.0.1:" + std::to_string(backend.port())});
  const std::string path = (dir / "online_login_refused.png").string();
  const auto r = testing_support::RunScript(
      "realtime on 1\nscene OnlinePlayerSelect\nframes 2\ntap hitoriButton\nuntil scene ConnectMenu 5\n"
      "until active retryButton 60\nwait 0.5\nprint text errorText\nshot " +
          path + "\nquit\n",
      {"--script", "--seed", "3", "--data", (temp.path() / "device").string(), "--relay",
       "127.0.0.1:" + std::to_string(relay.port()), "--backend", "http://127.0.0.1:1"});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.AnswerTo("print text errorText").find("YOUR SIGN-IN WAS NOT ACCEPTED"), std::string::npos) << r.out;
  client::Image image;
  std::string error;
  ASSERT_TRUE(client::ReadPng(path, image, &error)) << error << "\n" << r.out;
  EXPECT_GT(client_test::DistinctColours(image), 40) << "looks blank";
}
#endif

}  // namespace
