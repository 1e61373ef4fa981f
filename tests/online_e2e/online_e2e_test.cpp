// The online duel through two headless drivers, each a device with its own
// data folder, against a real duel-relay and a real duel-backend. The two
// scripts run at once; they meet through the relay. Frames keep pace with
// the wall clock, three game seconds to one.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "relay/relay_process.h"
#include "server/backend_process.h"
#include "support/script_runner.h"

namespace {

using testing_support::RunScript;
using testing_support::ScriptResult;
using testing_support::TempDir;

std::string Joined(const ScriptResult& r) {
  std::string all;
  for (const auto& l : r.lines) all += "\n  " + l;
  return all;
}

std::size_t CountOf(const ScriptResult& r, const std::string& line) {
  return static_cast<std::size_t>(std::count(r.lines.begin(), r.lines.end(), line));
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// From the online character select to the lobby's menu, named `name` in the
// name window a new account gets.
std::string ToLobby(const std::string& name) {
  return "realtime on 3\n"
         "scene OnlinePlayerSelect\n"
         "frames 2\n"
         "tap hitoriButton\n"
         "until scene ConnectMenu 5\n"
         "until active quickMatchButton 30\n"
         "until active nameWindow 30\n"
         "input nameInput " +
         name +
         "\n"
         "tap submitButton\n"
         "until field Online_Launcher loginSuccess true 30\n";
}

class OnlineE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = std::make_unique<server_test::BackendProcess>(
        std::vector<std::string>{"--database", (folder_.path() / "db.sqlite3").string()});
    relay_ = std::make_unique<relay_test::RelayProcess>(
        // Peers whose packets it loses a quarter of stay connected.
        std::vector<std::string>{"--player-ttl-ms", "3000", "--empty-room-ttl-ms", "500", "--peer-timeout-ms",
                                 "30000"});
  }

  std::vector<std::string> Args(const std::string& device, int seed) const {
    return {"--data",    (folder_.path() / device).string(),
            "--backend", "http://127.0.0.1:" + std::to_string(backend_->port()),
            "--relay",   "127.0.0.1:" + std::to_string(relay_->port()),
            "--seed",    std::to_string(seed)};
  }

  // Both devices at once; each script ends with `quit`.
  std::pair<ScriptResult, ScriptResult> Pair(const std::string& a, const std::string& b) {
    auto one = std::async(std::launch::async, [&] { return RunScript(a + "quit\n", Args("a", 3)); });
    auto two = std::async(std::launch::async, [&] { return RunScript(b + "quit\n", Args("b", 4)); });
    std::pair<ScriptResult, ScriptResult> r{one.get(), two.get()};
    EXPECT_EQ(r.first.exitCode, 0) << "device a:" << Joined(r.first);
    EXPECT_EQ(r.second.exitCode, 0) << "device b:" << Joined(r.second);
    return r;
  }

  TempDir folder_;
  std::unique_ptr<server_test::BackendProcess> backend_;
  std::unique_ptr<relay_test::RelayProcess> relay_;
};

// Two bots find each other by quick match (the first creates the room when
// no room is open), play a whole duel on the same arena with both names
// shown, and player one's outcome holds: one device records a win, the other
// a loss, each once, and the three statistics reach the backend's boards.
TEST_F(OnlineE2E, QuickMatchPlaysAWholeDuelWithOneWinAndOneLossRecorded) {
  const std::string play =
      "bot on\n"
      "until scene OnlineArena 120\n"
      "wait 3\n"
      "print text playerOneText\n"
      "print text playerTwoText\n"
      "print field Online_ArenaSelect arenaSelected\n"
      "print field Online_ArenaSelect docksSelected\n"
      "until scene OnlineMatchResults 900\n"
      "bot off\n"
      "print field GameManager win\n"
      "print key LifetimeWins\n"
      "print key LifetimeLosses\n"
      "print key OnlineWinStreak\n"
      "wait 6\n"
      "print log\n";
  auto [a, b] = Pair(ToLobby("Aki") + play, ToLobby("Ben") + play);
  for (const ScriptResult* r : {&a, &b}) {
    const std::string one = r->AnswerTo("print text playerOneText"), two = r->AnswerTo("print text playerTwoText");
    EXPECT_TRUE((one == "Aki" && two == "Ben") || (one == "Ben" && two == "Aki")) << one << " / " << two;
    EXPECT_EQ(CountOf(*r, "Successfull leaderboard sent"), 3u) << Joined(*r);
  }
  EXPECT_EQ(a.AnswerTo("print text playerOneText"), b.AnswerTo("print text playerOneText"));
  for (const char* arena :
       {"print field Online_ArenaSelect arenaSelected", "print field Online_ArenaSelect docksSelected"}) {
    EXPECT_EQ(a.AnswerTo(arena), b.AnswerTo(arena)) << "the same arena on both devices";
  }
  const bool aWon = a.AnswerTo("print field GameManager win") == "true";
  const ScriptResult& winner = aWon ? a : b;
  const ScriptResult& loser = aWon ? b : a;
  EXPECT_EQ(loser.AnswerTo("print field GameManager win"), "false");
  EXPECT_EQ(winner.AnswerTo("print key LifetimeWins"), "1");
  EXPECT_EQ(winner.AnswerTo("print key LifetimeLosses"), "missing");
  EXPECT_EQ(winner.AnswerTo("print key OnlineWinStreak"), "1");
  EXPECT_EQ(loser.AnswerTo("print key LifetimeLosses"), "1");
  EXPECT_EQ(loser.AnswerTo("print key LifetimeWins"), "missing");
  EXPECT_EQ(loser.AnswerTo("print key OnlineWinStreak"), "0");

  // The online boards, as a third device sees them: the winner's one win and
  // its streak of one are there.
  ScriptResult board = RunScript(
      "realtime on 3\nscene OnlineLifetimeWinsLeaderboard\nuntil active exitButton 30\nwait 1\nprint log\n"
      "scene OnlineWinStreakLeaderboard\nuntil active exitButton 30\nwait 1\nprint log\nquit\n",
      Args("c", 5));
  EXPECT_TRUE(Contains(board.AnswerTo("print log", 0), " 1\n")) << board.AnswerTo("print log", 0);
  EXPECT_TRUE(Contains(board.AnswerTo("print log", 1), " 1\n")) << board.AnswerTo("print log", 1);
}

// A room made under a name is found in the other device's browser and joined
// from there; once it is full a third device's browser lists nothing, and a
// second room of the same name fails with the relay's message on the error
// panel.
TEST_F(OnlineE2E, CreateByNameJoinFromTheBrowserAndATakenNameFails) {
  const std::string a = ToLobby("Aki") +
                        "tap createRoomButton\n"
                        "tap quickJoinButton\n"
                        "wait 2\n"
                        "room\n"
                        "until scene OnlineArena 60\n"
                        "room\n"
                        "wait 45\n";
  const std::string b = ToLobby("Ben") +
                        "wait 6\n"
                        "tap roomBrowserButton\n"
                        "until active room:Test 30\n"
                        "print text room:Test\n"
                        "tap room:Test\n"
                        "until scene OnlineArena 60\n"
                        "room\n"
                        "wait 45\n";
  auto late = std::async(std::launch::async, [&] {
    return RunScript(ToLobby("Cho") +
                         "wait 30\n"
                         "tap roomBrowserButton\n"
                         "wait 3\n"
                         "print active room:Test\n"
                         "tap closeBrowserButton\n"
                         "tap createRoomButton\n"
                         "tap quickJoinButton\n"
                         "until active errorScreen 30\n"
                         "print text errorText\n"
                         "tap closeErrorButton\n"
                         "print active menuButtons\n"
                         "quit\n",
                     Args("c", 5));
  });
  auto [one, two] = Pair(a, b);
  ScriptResult third = late.get();
  EXPECT_EQ(third.exitCode, 0) << Joined(third);
  EXPECT_EQ(one.AnswerTo("room", 0).rfind("room Test 1/2 master", 0), 0u) << Joined(one);
  EXPECT_EQ(one.AnswerTo("room", 1).rfind("room Test 2/2 master", 0), 0u);
  EXPECT_EQ(two.AnswerTo("print text room:Test"), "Test");
  EXPECT_EQ(two.AnswerTo("room").rfind("room Test 2/2 guest", 0), 0u);
  EXPECT_EQ(third.AnswerTo("print active room:Test"), "missing") << "the full room is not listed";
  EXPECT_EQ(third.AnswerTo("print text errorText").rfind("Failed to Create Room: ", 0), 0u) << Joined(third);
  EXPECT_EQ(third.AnswerTo("print active menuButtons"), "true");
}

// Join-or-create makes a room of the service's default limit, which never
// starts by itself; when its creator leaves, the other player becomes the
// master and sees the start control.
TEST_F(OnlineE2E, LeavingARoomHandsTheMasterOn) {
  const std::string a = ToLobby("Aki") +
                        "tap findOrCreateButton\n"
                        "wait 15\n"
                        "room\n"
                        "call Online_Launcher LeaveRoom\n"
                        "until active menuButtons 30\n"
                        "room\n";
  const std::string b = ToLobby("Ben") +
                        "wait 6\n"
                        "tap findOrCreateButton\n"
                        "wait 24\n"
                        "room\n"
                        "print active startButton\n";
  auto [one, two] = Pair(a, b);
  EXPECT_TRUE(Contains(one.AnswerTo("room", 0), " 2/16 master")) << Joined(one);
  EXPECT_EQ(one.AnswerTo("room", 1), "room none");
  EXPECT_TRUE(Contains(two.AnswerTo("room"), " 1/16 master")) << Joined(two);
  EXPECT_EQ(two.AnswerTo("print active startButton"), "true");
}

// The opponent quits in the middle of the duel: the connection-lost notice,
// nothing recorded, back to the main menu.
TEST_F(OnlineE2E, AnOpponentWhoLeavesMidDuelEndsItWithTheNoticeAndNothingRecorded) {
  const std::string stay = ToLobby("Aki") +
                           "tap quickMatchButton\n"
                           "until scene OnlineArena 90\n"
                           "until active connectionLost 90\n"
                           "print key LifetimeWins\n"
                           "print key LifetimeLosses\n"
                           "until scene MainMenu 30\n";
  const std::string leave = ToLobby("Ben") +
                            "wait 9\n"
                            "tap quickMatchButton\n"
                            "until scene OnlineArena 90\n"
                            "wait 12\n";
  auto [one, two] = Pair(stay, leave);
  EXPECT_EQ(one.AnswerTo("print key LifetimeWins"), "missing") << Joined(one);
  EXPECT_EQ(one.AnswerTo("print key LifetimeLosses"), "missing");
}

}  // namespace
