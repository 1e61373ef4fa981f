// The online duel through two headless drivers, each a device with its own
// data folder, against a real duel-relay and a real duel-backend. The two
// scripts run at once; they meet through the relay. Frames keep pace with
// the wall clock, three game seconds to one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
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
    std::ofstream(KeyPath(), std::ios::binary) << "the relay ticket key of this test's deployment";
    backend_ = std::make_unique<server_test::BackendProcess>(BackendArgs({}));
  }
  std::string KeyPath() const { return (folder_.path() / "ticket.key").string(); }
  // A backend copy over the test's store, signing with the test's key.
  std::vector<std::string> BackendArgs(const std::vector<std::string>& more) const {
    std::vector<std::string> args = {"--database", (folder_.path() / "db.sqlite3").string(), "--relay-ticket-key-file",
                                     KeyPath()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // The relay, started with `args` on the first call or by a test beforehand;
  // it checks logins with the test's backend, as the shipped relay does.
  relay_test::RelayProcess& Relay(std::vector<std::string> args = {"--player-ttl-ms", "3000", "--empty-room-ttl-ms",
                                                                   "500"}) {
    // Devices start in threads of their own.
    std::lock_guard lock(relayMutex_);
    if (!relay_) {
      args.insert(args.end(), {"--backend", BackendUrl()});
      relay_ = std::make_unique<relay_test::RelayProcess>(args);
    }
    return *relay_;
  }
  std::string BackendUrl() const { return "http://127.0.0.1:" + std::to_string(backend_->port()); }

  std::vector<std::string> Args(const std::string& device, int seed, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"--data",    (folder_.path() / (run_ + device)).string(),
                                     "--backend", BackendUrl(),
                                     "--relay",   "127.0.0.1:" + std::to_string(Relay().port()),
                                     "--seed",    std::to_string(seed)};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  // Both devices at once; each script ends with `quit`. `bArgs` go to device b's driver.
  std::pair<ScriptResult, ScriptResult> Pair(const std::string& a, const std::string& b,
                                             const std::vector<std::string>& bArgs = {}) {
    Relay();
    auto one = std::async(std::launch::async, [&] { return RunScript(a + "quit\n", Args("a", 3)); });
    auto two = std::async(std::launch::async, [&] { return RunScript(b + "quit\n", Args("b", 4, bArgs)); });
    std::pair<ScriptResult, ScriptResult> r{one.get(), two.get()};
    EXPECT_EQ(r.first.exitCode, 0) << "device a:" << Joined(r.first);
    EXPECT_EQ(r.second.exitCode, 0) << "device b:" << Joined(r.second);
    return r;
  }

  TempDir folder_;
  std::string run_;  // a prefix of the devices' data folders: a run of its own
  std::unique_ptr<server_test::BackendProcess> backend_;
  std::mutex relayMutex_;
  std::unique_ptr<relay_test::RelayProcess> relay_;
};

// Two bots find each other by quick match (the first finds no open room and
// creates one, which the relay names), play a whole duel on the same arena
// with both names shown, and player one's outcome holds: one device records
// a win, the other a loss, each once, and the three statistics reach the
// backend's boards. Device a's results screen is its third of the run and
// shows the interstitial; device b's, its first, shows none.
TEST_F(OnlineE2E, QuickMatchPlaysAWholeDuelWithOneWinAndOneLossRecorded) {
  const std::string play =
      "bot on\n"
      "until scene OnlineArena 120\n"
      "room\n"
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
      "print key OnlineWinStreak\n";
  const std::string afterResults =
      "ads state\n"
      "print field GameManager numberOfOnlineMatchesPlayed\n"
      "wait 6\n"
      "print log\n";
  auto [a, b] = Pair(ToLobby("Aki") + "set GameManager numberOfOnlineMatchesPlayed 2\n" + play +
                         "until active adInterstitial 10\nframes 1\n" + afterResults,
                     ToLobby("Ben") + play + "wait 3\n" + afterResults);
  for (const ScriptResult* r : {&a, &b}) {
    const std::string one = r->AnswerTo("print text playerOneText"), two = r->AnswerTo("print text playerTwoText");
    EXPECT_TRUE((one == "Aki" && two == "Ben") || (one == "Ben" && two == "Aki")) << one << " / " << two;
    EXPECT_EQ(CountOf(*r, "Successfull leaderboard sent"), 3u) << Joined(*r);
  }
  const std::string roomA = a.AnswerTo("room"), roomB = b.AnswerTo("room");
  const ScriptResult& master = Contains(roomA, " master ") ? a : b;
  EXPECT_EQ(master.AnswerTo("room").rfind("room room-", 0), 0u) << "not a room the relay named: " << roomA;
  EXPECT_TRUE(Contains(master.AnswerTo("room"), " 2/2 master ")) << roomA << " / " << roomB;
  EXPECT_TRUE(Contains((&master == &a ? b : a).AnswerTo("room"), " 2/2 guest ")) << roomA << " / " << roomB;
  EXPECT_EQ(roomA.substr(0, roomA.find(' ', 5)), roomB.substr(0, roomB.find(' ', 5))) << "one room";
  EXPECT_EQ(a.AnswerTo("ads state"), "showing 0.000") << Joined(a);
  EXPECT_EQ(a.AnswerTo("print field GameManager numberOfOnlineMatchesPlayed"), "0");
  EXPECT_EQ(b.AnswerTo("ads state"), "idle 1.000") << Joined(b);
  EXPECT_EQ(b.AnswerTo("print field GameManager numberOfOnlineMatchesPlayed"), "1");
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

// The relay lets in only devices that signed in with its backend. A device
// that shows no ticket (its backend could not be reached), one whose ticket
// another deployment signed, one whose ticket expired on the way, and one
// whose relay cannot reach its own backend are each refused, and each lobby
// says why on its error panel, with TRY AGAIN, which tries again and says so
// again: no screen waits for ever.
TEST_F(OnlineE2E, ARefusedLoginReachesTheLobbysErrorPanelInWords) {
  server_test::BackendProcess otherDeployment({"--database", (folder_.path() / "other.sqlite3").string()});
  server_test::BackendProcess shortLived(BackendArgs({"--relay-ticket-seconds", "1"}));
  relay_test::RelayProcess blindRelay({"--backend", "http://127.0.0.1:1"});
  // At the wall clock's pace: the lobby's bounded wait is in game time.
  const std::string refused =
      "realtime on 1\n"
      "scene OnlinePlayerSelect\n"
      "frames 2\n"
      "tap hitoriButton\n"
      "until scene ConnectMenu 5\n"
      "until active retryButton 60\n"
      "print text errorText\n"
      "tap retryButton\n"
      "print active loadingScreen\n"
      "until active retryButton 60\n"
      "print text errorText\n"
      "print log\n"
      "quit\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;  // after the usual ones: the later --backend and --relay win
    const char* words;
    const char* cause;
  };
  const std::string url = "http://127.0.0.1:";
  const Case cases[] = {
      {"no ticket", {"--backend", url + "1"}, "YOUR SIGN-IN WAS NOT ACCEPTED", "NotAuthenticated"},
      {"forged",
       {"--backend", url + std::to_string(otherDeployment.port())},
       "YOUR SIGN-IN WAS NOT ACCEPTED",
       "NotAuthenticated"},
      {"expired",
       {"--backend", url + std::to_string(shortLived.port()), "--netsim", "latency=700"},
       "YOUR SIGN-IN WAS NOT ACCEPTED",
       "NotAuthenticated"},
      {"backend unavailable",
       {"--relay", "127.0.0.1:" + std::to_string(blindRelay.port())},
       "ONLINE SIGN-IN IS NOT ANSWERING",
       "BackendUnavailable"},
  };
  std::vector<std::future<ScriptResult>> runs;
  int seed = 10;
  for (const Case& c : cases) {
    runs.push_back(std::async(std::launch::async, [&, device = std::string("r") + std::to_string(seed), seed] {
      return RunScript(refused, Args(device, seed, c.args));
    }));
    ++seed;
  }
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    ScriptResult r = runs[i].get();
    EXPECT_EQ(r.exitCode, 0) << Joined(r);
    EXPECT_TRUE(Contains(r.AnswerTo("print text errorText", 0), c.words)) << Joined(r);
    EXPECT_EQ(r.AnswerTo("print active loadingScreen"), "true") << "TRY AGAIN tries again";
    EXPECT_TRUE(Contains(r.AnswerTo("print text errorText", 1), c.words)) << Joined(r);
    EXPECT_TRUE(Contains(r.AnswerTo("print log"), std::string("Online: could not connect (") + c.cause + ")"))
        << Joined(r);
  }
  // Three refused twice at the relay that checks with the test's backend.
  EXPECT_EQ(Relay().Metric("duel_relay_drops_total{cause=\"not_authenticated\"}"), 6) << Relay().Log();
}

// A scripted duel. Player one (a) strikes high every round. Player two (b),
// 400 ms from the relay each way, strikes high at first and switches to mid
// at its own last second of the first round: too late for the master, which
// has resolved a draw by then, so the choice that counts on b's device alone
// (player one hit) gives way to the master's outcome. From then on mid beats
// high, and player one falls after the fourth round. The relay keeps no slot
// (player time-to-live 0): b, having recorded its win, leaves for good while a
// still plays the last exchange, which is the normal end there, not a lost
// connection. The ended match's room lives on, empty; a third device's quick
// match must not land in it but make a room of its own.
TEST_F(OnlineE2E, ALateChoiceDoesNotCountAndNoQuickMatchLandsInTheEndedMatch) {
  Relay({"--player-ttl-ms", "0", "--empty-room-ttl-ms", "60000"});
  std::string a = ToLobby("Aki") +
                  "tap quickMatchButton\n"
                  "until scene OnlineArena 60\n"
                  "room\n";
  for (int round = 1; round <= 4; ++round) {
    a += "until field Online_Timer timer05 true 60\n"
         "call Online_PlayerOneTimerController P1SelectHighAttack\n";
    // The last exchange ends the match.
    if (round < 4) {
      a += "until field Online_Timer resultCode01Done true 30\n"
           "wait 3\n"
           "print field Online_Timer PlayerOneCurrentHealth\n";
    }
  }
  a += "until scene OnlineMatchResults 60\n"
       "print field GameManager win\n"
       "print key LifetimeWins\n"
       "print key LifetimeLosses\n"
       "wait 3\n"
       "print log\n";
  const std::string b = ToLobby("Ben") +
                        "wait 8\n"
                        "tap quickMatchButton\n"
                        "until scene OnlineArena 60\n"
                        "until field Online_Timer timer05 true 60\n"
                        "call Online_PlayerTwoTimerController P2SelectHighAttack\n"
                        "until field Online_Timer timerGo true 30\n"
                        "call Online_PlayerTwoTimerController P2SelectMidAttack\n"
                        "until field Online_Timer resultCode01Done true 30\n"
                        "print field Online_Timer PlayerOneCurrentHealth\n"
                        "wait 3\n"
                        "print field Online_Timer PlayerOneCurrentHealth\n"
                        "until scene OnlineMatchResults 120\n"
                        "print field GameManager win\n"
                        "print key LifetimeWins\n"
                        "print key LifetimeLosses\n"
                        "wait 3\n"
                        "print log\n";
  auto [one, two] = Pair(a, b, {"--netsim", "latency=400"});
  EXPECT_EQ(two.AnswerTo("print field Online_Timer PlayerOneCurrentHealth", 0), "2")
      << "the late choice never counted on its own device: the case did not arise\n"
      << Joined(two);
  EXPECT_EQ(two.AnswerTo("print field Online_Timer PlayerOneCurrentHealth", 1), "3") << "the master's draw holds";
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(one.AnswerTo("print field Online_Timer PlayerOneCurrentHealth", round), std::to_string(3 - round))
        << "round " << round + 1 << Joined(one);
  }
  EXPECT_EQ(one.AnswerTo("print field GameManager win"), "false");
  EXPECT_EQ(one.AnswerTo("print key LifetimeLosses"), "1");
  EXPECT_EQ(one.AnswerTo("print key LifetimeWins"), "missing");
  EXPECT_EQ(two.AnswerTo("print field GameManager win"), "true");
  EXPECT_EQ(two.AnswerTo("print key LifetimeWins"), "1");
  EXPECT_EQ(two.AnswerTo("print key LifetimeLosses"), "missing");
  // Both reached the results screen (a connection-lost notice leads to the
  // main menu, and `until scene` would have failed the script).
  for (const ScriptResult* r : {&one, &two}) EXPECT_EQ(CountOf(*r, "Successfull leaderboard sent"), 3u) << Joined(*r);

  ASSERT_EQ(Relay().Metric("duel_relay_rooms"), 1) << "the ended match's room is gone: the case does not arise";
  const std::string matchRoom = one.AnswerTo("room").substr(0, one.AnswerTo("room").find(' ', 5));
  ScriptResult third = RunScript(ToLobby("Cho") +
                                     "tap quickMatchButton\n"
                                     "wait 6\n"
                                     "room\n"
                                     "print scene\n"
                                     "print key LifetimeWins\n"
                                     "print key LifetimeLosses\n"
                                     "quit\n",
                                 Args("c", 5));
  EXPECT_EQ(third.exitCode, 0) << Joined(third);
  const std::string fresh = third.AnswerTo("room");
  EXPECT_EQ(fresh.rfind("room room-", 0), 0u) << fresh;
  EXPECT_TRUE(Contains(fresh, " 1/2 master ")) << fresh;
  EXPECT_NE(fresh.substr(0, fresh.find(' ', 5)), matchRoom) << "landed in the ended match";
  EXPECT_EQ(third.AnswerTo("print scene"), "ConnectMenu 19") << Joined(third);
  EXPECT_EQ(third.AnswerTo("print key LifetimeWins"), "missing");
  EXPECT_EQ(third.AnswerTo("print key LifetimeLosses"), "missing");
}

// Device b's own network goes away for three seconds in the middle of the
// duel. The relay (which times peers out after 2 s, as b does the relay)
// keeps b's slot; b finds its connection gone, connects again and rejoins
// with its ticket, while a plays on against b's last choice; then the duel
// goes on and ends normally on both devices.
TEST_F(OnlineE2E, ADeviceWhoseConnectionDropsRejoinsAndTheDuelGoesOn) {
  Relay({"--player-ttl-ms", "30000", "--empty-room-ttl-ms", "500", "--peer-timeout-ms", "2000"});
  // Both at the wall clock's pace while b is away, so that the duel is not
  // over before b could be back.
  const std::string end =
      "realtime on 3\n"
      "until scene OnlineMatchResults 900\n"
      "bot off\n"
      "print field GameManager win\n"
      "wait 3\n"
      "print log\n";
  const std::string a = ToLobby("Aki") +
                        "tap quickMatchButton\n"
                        "until scene OnlineArena 60\n"
                        "bot on\n"
                        "until field Online_Timer timer05 true 60\n"
                        "realtime on 1\n"
                        "wait 16\n" +
                        end;
  const std::string b = ToLobby("Ben") +
                        "wait 8\n"
                        "tap quickMatchButton\n"
                        "until scene OnlineArena 60\n"
                        "bot on\n"
                        "until field Online_Timer timer05 true 60\n"
                        "realtime on 1\n"
                        "room\n"
                        "cut 3\n"
                        "until field Online_Transition rejoining true 20\n"
                        "until field Online_Transition rejoining false 20\n"
                        "room\n" +
                        end;
  auto [one, two] = Pair(a, b, {"--peer-timeout-ms", "2000"});
  const std::string before = two.AnswerTo("room", 0), after = two.AnswerTo("room", 1);
  EXPECT_TRUE(Contains(before, " 2/2 guest ")) << before;
  EXPECT_EQ(after, before) << "not back in its slot with the opponent still there";
  EXPECT_TRUE(Contains(two.AnswerTo("print log"), "Online: connection lost (")) << Joined(two);
  EXPECT_TRUE(Contains(two.AnswerTo("print log"), "Online: back in")) << Joined(two);
  EXPECT_NE(one.AnswerTo("print field GameManager win"), two.AnswerTo("print field GameManager win"))
      << Joined(one) << Joined(two);
  for (const ScriptResult* r : {&one, &two}) {
    const std::string win = r->AnswerTo("print field GameManager win");
    EXPECT_TRUE(win == "true" || win == "false") << Joined(*r);
  }
}

// The relay and both devices as they ship. Player one (a) strikes high and
// player two (b) mid in every round, so player one falls in the third. Just
// before that exchange b's network goes away: b's own clock fells player one
// while player one's stream of it cannot reach b. Player one's device records
// its loss and leaves. b, back after a short cut (the relay still held it) or
// after a long one (the relay let it go and it rejoins a room player one has
// left), records the win its own clock resolved within seconds of being back,
// and says so in its log: both records agree, as both saw the last exchange.
TEST_F(OnlineE2E, PlayerTwoCutOffAtTheDecidingExchangeRecordsWhatItsClockResolved) {
  struct Case {
    int cutSeconds;
    const char* said;
  };
  for (const Case c : {Case{10, "Online: player one left after the last exchange"},
                       Case{40, "Online: player one left while this device was away"}}) {
    SCOPED_TRACE("cut " + std::to_string(c.cutSeconds) + " s");
    run_ = "cut" + std::to_string(c.cutSeconds);
    relay_.reset();
    Relay({});
    auto rounds = [](const std::string& choose) {
      std::string r;
      for (int round = 1; round <= 3; ++round) {
        // Again later in the round: a reset of the last exchange may come after the first.
        r += "until field Online_Timer timer05 true 60\n" + choose + "until field Online_Timer timer02 true 30\n" +
             choose;
        if (round < 3) r += "until field Online_Timer resultCode01Done true 30\nwait 3\n";
      }
      return r;
    };
    const std::string a = ToLobby("Aki" + std::to_string(c.cutSeconds)) +
                          "tap quickMatchButton\n"
                          "until scene OnlineArena 60\n" +
                          rounds("call Online_PlayerOneTimerController P1SelectHighAttack\n") +
                          "until scene OnlineMatchResults 60\n"
                          "print field GameManager win\n"
                          "wait 1\n";
    const std::string b = ToLobby("Ben" + std::to_string(c.cutSeconds)) +
                          "wait 8\n"
                          "tap quickMatchButton\n"
                          "until scene OnlineArena 60\n" +
                          rounds("call Online_PlayerTwoTimerController P2SelectMidAttack\n") +
                          "until field Online_Timer timer01 true 30\n"
                          // Player one's choice of the last exchange is here.
                          "until field Online_PlayerOneController highAttackSelected true 2\n"
                          "realtime on 1\n"
                          "cut " +
                          std::to_string(c.cutSeconds) +
                          "\n"
                          "realtime now\n"
                          "until field Online_Timer resultCode01Done true 10\n"
                          "print field Online_Timer PlayerOneCurrentHealth\n"
                          "wait " +
                          std::to_string(c.cutSeconds - 3) +
                          "\n"
                          "print scene\n"
                          // Back, and the match over: within seconds.
                          "until scene OnlineMatchResults 30\n"
                          "realtime now\n"
                          "print field GameManager win\n"
                          "print key LifetimeWins\n"
                          "print log\n";
    auto [one, two] = Pair(a, b);
    EXPECT_EQ(two.AnswerTo("print field Online_Timer PlayerOneCurrentHealth"), "0")
        << "b's own clock did not fell player one during the cut: the case did not arise" << Joined(two);
    EXPECT_EQ(two.AnswerTo("print scene").rfind("OnlineArena", 0), 0u) << "over before b was back" << Joined(two);
    EXPECT_EQ(one.AnswerTo("print field GameManager win"), "false") << Joined(one);
    EXPECT_EQ(two.AnswerTo("print field GameManager win"), "true") << Joined(two);
    EXPECT_EQ(two.AnswerTo("print key LifetimeWins"), "1");
    const std::string log = two.AnswerTo("print log");
    EXPECT_TRUE(Contains(log, std::string(c.said) + "; recording this device's result")) << log;
    // From the cut to the results screen on b's clock, which keeps the wall clock's pace.
    const double away = std::strtod(two.AnswerTo("realtime now", 1).c_str(), nullptr) -
                        std::strtod(two.AnswerTo("realtime now", 0).c_str(), nullptr);
    EXPECT_GT(away, c.cutSeconds) << Joined(two);
    EXPECT_LT(away, c.cutSeconds + 10.0) << "not recorded within seconds of being back" << Joined(two);
  }
}

// A room made under a name is found in the other devices' browsers and
// joined from one; once it is full and its match under way it leaves the
// third device's browser, which showed it until then, and a second room of
// the same name fails with the relay's message on the error panel.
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
                        "wait 15\n"
                        "tap roomBrowserButton\n"
                        "until active room:Test 30\n"
                        "print text room:Test\n"
                        "tap room:Test\n"
                        "until scene OnlineArena 60\n"
                        "room\n"
                        "wait 45\n";
  auto late = std::async(std::launch::async, [&] {
    return RunScript(ToLobby("Cho") +
                         "tap roomBrowserButton\n"
                         "until active room:Test 30\n"
                         "wait 30\n"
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
  EXPECT_EQ(third.AnswerTo("print active room:Test"), "missing") << "the full, started room is still listed";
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
