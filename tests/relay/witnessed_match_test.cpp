/*
 * Runs a backend process and a relay together to check how the results of ranked matches reach the
 * boards. Players log in on the backend, trade their session token for a relay ticket and enter a
 * relay room with it. The relay compares the two MatchResult claims and posts an agreed outcome to
 * the backend, whose leaderboards the tests read back over HTTP. Both programs read the same
 * credential file, so it has to be written before either starts. The report travels after the
 * claims are in, so tests wait on the relay's metrics before they read a board.
 */
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "relay/relay_fixture.h"
#include "server/backend_process.h"

namespace relay_test {
namespace {

using namespace net;
using nlohmann::json;

constexpr const char* kCredential = "the relay's own secret, shared with the backend";

struct Account {
  std::string token;
  std::string publicId;
};

// The ranked stack: a duel-backend given the service credential, a relay
// given it too, and players logged in on the backend.
class WitnessedMatch : public RelayTest {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
    char pattern[] = "/tmp/duel-relay-ranked-XXXXXX";
    dir_ = mkdtemp(pattern);
    std::ofstream(dir_ + "/ticket.key", std::ios::binary) << "a key the backend copies share, 32 bytes or more";
    // The file ends in a newline but the tests send kCredential without one, so the line end is
    // not part of the secret.
    std::ofstream(CredentialPath(), std::ios::binary) << kCredential << "\n";
    backend_ = StartBackend({"--service-credential-file", CredentialPath()});
    // The relay starts last because its arguments need the port the backend got.
    Start({"--backend", "http://127.0.0.1:" + std::to_string(backend_->port()), "--service-credential-file",
           CredentialPath()});
  }
  void TearDown() override {
    // The relay stops before the backend it reports to, and both before the directory holding
    // their files is removed.
    relay_.reset();
    backend_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string CredentialPath() const { return dir_ + "/relay.credential"; }
  std::unique_ptr<server_test::BackendProcess> StartBackend(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--database", dir_ + "/backend.sqlite3", "--logins-per-minute", "0",
                               "--relay-ticket-key-file", dir_ + "/ticket.key"});
    return std::make_unique<server_test::BackendProcess>(args);
  }
  httplib::Client Http() const { return httplib::Client("127.0.0.1", backend_->port()); }
  Account Login(const std::string& device) const {
    auto reply =
        Http().Post("/v1/login", json({{"customId", device}, {"createAccount", true}}).dump(), "application/json");
    EXPECT_TRUE(reply && reply->status == 200);
    const json body = json::parse(reply->body);
    return {body["sessionToken"], body["accountId"]};
  }
  std::string Ticket(const Account& who) const {
    auto reply = Http().Post("/v1/relay-ticket", {{"Authorization", "Bearer " + who.token}}, "{}", "application/json");
    EXPECT_TRUE(reply && reply->status == 200);
    return json::parse(reply->body).value("ticket", "");
  }
  // The player's value of `stat` on the backend's board (0 when none).
  int Stat(const Account& who, const std::string& stat) const {
    auto reply =
        Http().Get("/v1/leaderboards/" + stat + "/around-me?max=1", {{"Authorization", "Bearer " + who.token}});
    EXPECT_TRUE(reply && reply->status == 200);
    // -1 keeps a failed request apart from a player with no entry, who reads 0.
    if (!reply || reply->status != 200) return -1;
    const json body = json::parse(reply->body);
    for (const auto& entry : body["entries"]) {
      if (entry["accountId"] == who.publicId) return entry["value"];
    }
    return 0;
  }
  // Wins, losses, best streak and rating.
  std::vector<int> Online(const Account& who) const {
    // A player without a rated match reads 0 as rating here, since the board has no entry,
    // although the backend rates such a player 1500 for matchmaking.
    return {Stat(who, "Online_Lifetime_Wins"), Stat(who, "Online_Lifetime_Losses"),
            Stat(who, "Online_Highest_Win_Streak"), Stat(who, "Online_Rating")};
  }
  // Two logged-in players in one room with its match scene loaded.
  std::pair<TestClient*, TestClient*> Room(const Account& one, const Account& two, const std::string& room) {
    clients_.push_back(std::make_unique<TestClient>());
    TestClient& master = *clients_.back();
    master.Join(relay().port(), "one", Ticket(one));
    master.Send(CreateRoom{room, 2, 0});
    master.Expect<JoinedRoom>();
    clients_.push_back(std::make_unique<TestClient>());
    TestClient& other = *clients_.back();
    other.Join(relay().port(), "two", Ticket(two));
    other.Send(JoinRoom{room, 0, {}});
    other.Expect<JoinedRoom>();
    master.Send(LoadScene{"OnlineArena"});
    // Both notices are taken out of the inboxes here, so a later Expect for SceneLoaded waits for
    // the next match's load.
    master.Expect<SceneLoaded>();
    other.Expect<SceneLoaded>();
    return {&master, &other};
  }
  double Matches(const std::string& outcome) {
    return relay().Metric("duel_relay_matches_total{outcome=\"" + outcome + "\"}");
  }
  // Waits up to 5 s for `metric` to reach `value`.
  bool Await(const std::function<double()>& metric, double value) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Stops at or above the value, so a counter that overshoots passes too; an exact count needs
    // its own check afterwards.
    while (metric() < value) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  httplib::Result PostResult(const std::string& authorization, const json& body) const {
    return Http().Post("/v1/relay/match-result", {{"Authorization", authorization}}, body.dump(), "application/json");
  }

  std::string dir_;
  std::unique_ptr<server_test::BackendProcess> backend_;
};

TEST_F(WitnessedMatch, AnAgreedMatchCountsOnceForBothPlayers) {
  const Account winner = Login("device-1");
  const Account loser = Login("device-2");
  auto [one, two] = Room(winner, loser, "Duel");
  one->Send(MatchResult{kMatchWon});
  two->Send(MatchResult{kMatchLost});
  // Said again, by either device, after the match was settled.
  one->Send(MatchResult{kMatchWon});
  two->Send(MatchResult{kMatchLost});
  // Waits for the delivered report and not for the settled match, because the boards change only
  // once the backend has the report.
  ASSERT_TRUE(Await([&] { return relay().Metric("duel_relay_match_reports_total{result=\"delivered\"}"); }, 1));
  // Both start at 1500, so an even match moves 16 points each way: 1516 and 1484.
  EXPECT_EQ(Online(winner), (std::vector<int>{1, 0, 1, 1516}));
  EXPECT_EQ(Online(loser), (std::vector<int>{0, 1, 0, 1484}));
  EXPECT_EQ(Matches("witnessed"), 1);

  // The next match of the room: the streak goes on, and the loser's is kept at 0.
  one->Send(LoadScene{"OnlineArena"});
  one->Expect<SceneLoaded>();
  two->Expect<SceneLoaded>();
  // This time the loser reports first: the outcome must not depend on who speaks first.
  two->Send(MatchResult{kMatchLost});
  one->Send(MatchResult{kMatchWon});
  ASSERT_TRUE(Await([&] { return relay().Metric("duel_relay_match_reports_total{result=\"delivered\"}"); }, 2));
  // The winner now starts 32 points ahead and gains 15 instead of 16: 1516 + 15 = 1531, and 1484 -
  // 15 = 1469.
  EXPECT_EQ(Online(winner), (std::vector<int>{2, 0, 2, 1531}));
  EXPECT_EQ(Online(loser), (std::vector<int>{0, 2, 0, 1469}));
  EXPECT_EQ(relay().Log().find(kCredential), std::string::npos) << "a secret in the log";
}

TEST_F(WitnessedMatch, DevicesThatDisagreeChangeNoBoard) {
  const Account one = Login("device-1");
  const Account two = Login("device-2");
  struct Case {
    const char* what;
    std::uint8_t first, second;
  };
  const Case cases[] = {{"both won", kMatchWon, kMatchWon}, {"both lost", kMatchLost, kMatchLost}};
  double disputed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A room name of its own per case: the clients of the first case are still connected when the
    // second starts.
    auto [a, b] = Room(one, two, std::string("Duel ") + c.what);
    a->Send(MatchResult{c.first});
    b->Send(MatchResult{c.second});
    // The counter runs on across both cases in one relay, so the target rises from 1 to 2.
    ASSERT_TRUE(Await([&] { return Matches("disputed"); }, ++disputed));
  }
  EXPECT_EQ(Matches("witnessed"), 0);
  EXPECT_EQ(Online(one), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Online(two), (std::vector<int>{0, 0, 0, 0}));
}

// What the relay sends again after a lost answer, and what a player's own
// token can try, straight at the backend.
TEST_F(WitnessedMatch, TheBackendAppliesAReportOnceAndTakesOnlineResultsFromTheRelayAlone) {
  const Account a = Login("device-1");
  const Account b = Login("device-2");
  const json report = {{"matchId", "0123456789abcdef0123456789abcdef"}, {"winner", a.publicId}, {"loser", b.publicId}};
  const std::string relayAuth = std::string("Bearer ") + kCredential;
  // The loop variable doubles as the expected answer: the first post is applied, and the repeat
  // with the same matchId gets 200 with applied false, so a sender that lost the answer can stop
  // resending without counting the match twice.
  for (bool first : {true, false}) {
    auto reply = PostResult(relayAuth, report);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200) << reply->body;
    EXPECT_EQ(json::parse(reply->body)["applied"], first);
  }
  EXPECT_EQ(Online(a), (std::vector<int>{1, 0, 1, 1516}));
  EXPECT_EQ(Online(b), (std::vector<int>{0, 1, 0, 1484}));

  struct Case {
    const char* what;
    std::string authorization;
    json body;
    int status;
  };
  json other = report;
  // With a new matchId, a report let through by mistake would change the boards and not be passed
  // over as a repeat; the reads at the end would show it.
  other["matchId"] = "another match";
  // 401 is for a caller that is not the relay, 400 for the relay naming players that cannot have
  // met. The credential one byte short guards against a comparison that accepts a prefix.
  const Case refused[] = {
      {"a player's token as the relay", "Bearer " + a.token, other, 401},
      {"no credential", "", other, 401},
      {"a credential one byte short", relayAuth.substr(0, relayAuth.size() - 1), other, 401},
      {"an unknown account", relayAuth, {{"matchId", "x"}, {"winner", a.publicId}, {"loser", "nobody"}}, 400},
      {"one account on both sides", relayAuth, {{"matchId", "y"}, {"winner", a.publicId}, {"loser", a.publicId}}, 400},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    auto reply = PostResult(c.authorization, c.body);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, c.status) << reply->body;
  }
  // A device posting its own online win, as the game did before the relay
  // witnessed matches.
  for (const char* stat :
       {"Online_Lifetime_Wins", "Online_Highest_Win_Streak", "Online_Lifetime_Losses", "Online_Rating"}) {
    SCOPED_TRACE(stat);
    auto reply = Http().Post("/v1/statistics", {{"Authorization", "Bearer " + b.token}},
                             json({{"statistics", {{{"name", stat}, {"value", 99}}}}}).dump(), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 403);
    EXPECT_EQ(json::parse(reply->body)["error"]["name"], "WitnessedStatistic");
  }
  EXPECT_EQ(Online(a), (std::vector<int>{1, 0, 1, 1516}));
  EXPECT_EQ(Online(b), (std::vector<int>{0, 1, 0, 1484}));
  // Local statistics are the device's, as before.
  auto local =
      Http().Post("/v1/statistics", {{"Authorization", "Bearer " + b.token}},
                  json({{"statistics", {{{"name", "SHIKATSUwins"}, {"value", 7}}}}}).dump(), "application/json");
  ASSERT_TRUE(local);
  EXPECT_EQ(local->status, 200);
}

// A relay that checks tickets matches by the ratings the backend holds: a
// device's own claim is ignored, whatever it says.
TEST_F(WitnessedMatch, RatedJoinsGoByTheBackendsRatingsNotByWhatADeviceClaims) {
  const Account a = Login("device-1");
  const Account b = Login("device-2");
  auto rated = [&](const Account& who, const Message& request) -> TestClient& {
    clients_.push_back(std::make_unique<TestClient>());
    clients_.back()->Join(relay().port(), who.publicId, Ticket(who));
    clients_.back()->Send(request);
    return *clients_.back();
  };
  // Both unrated: 3000 and 100 as claimed, 1500 and 1500 as the backend says.
  TestClient& master = rated(a, JoinRandomOrCreateRated{0, 2, 0, 3000});
  EXPECT_EQ(master.Expect<JoinedRoom>().flags, kJoinedCreated);
  TestClient& seeker = rated(b, JoinRandomRated{0, 100});
  // Two players in the list show the seeker reached the master's room: by their claims they would
  // be 2900 points apart, by the backend's ratings 0.
  EXPECT_EQ(seeker.Expect<JoinedRoom>(1500).players.size(), 2u) << "the devices' claims kept them apart";
  // Both leave so that neither account still sits in this room when it joins again below.
  master.Leave();
  seeker.Leave();

  // Four wins apart the backend has them 112 points from each other, and says so to the relay.
  const std::string relayAuth = std::string("Bearer ") + kCredential;
  for (int match = 0; match < 4; ++match) {
    // A separate matchId each time, because a repeated one would be applied only once.
    auto reply = PostResult(
        relayAuth, {{"matchId", "match-" + std::to_string(match)}, {"winner", a.publicId}, {"loser", b.publicId}});
    ASSERT_TRUE(reply && reply->status == 200);
  }
  // Checks what the relay is told before relying on it: 1556 - 1444 = 112.
  for (const auto& [who, rating] : {std::pair{a, 1556}, std::pair{b, 1444}}) {
    auto checked = Http().Post("/v1/relay-ticket/check", json({{"ticket", Ticket(who)}}).dump(), "application/json");
    ASSERT_TRUE(checked && checked->status == 200);
    EXPECT_EQ(json::parse(checked->body)["rating"], rating);
  }
  // Each claims the other's true rating. Believing the claim of one side alone would make them
  // look equal, 1444 against 1444 or 1556 against 1556.
  TestClient& strong = rated(a, JoinRandomOrCreateRated{0, 2, 0, 1444});
  strong.Expect<JoinedRoom>();
  TestClient& weak = rated(b, JoinRandomRated{0, 1556});
  EXPECT_TRUE(weak.Nothing<JoinedRoom>(1000)) << "a device claimed its way past the band";
}

// The single-machine set-up: no credential, so the devices' reports stand
// and nobody is the relay.
TEST_F(WitnessedMatch, WithoutTheCredentialADevicesOwnReportIsTaken) {
  relay_.reset();
  // The new backend is running before the assignment stops the old one, so both briefly have the
  // same database file open.
  backend_ = StartBackend({});
  const Account a = Login("device-1");
  auto posted = Http().Post("/v1/statistics", {{"Authorization", "Bearer " + a.token}},
                            json({{"statistics", {{{"name", "Online_Lifetime_Wins"}, {"value", 5}}}}}).dump(),
                            "application/json");
  ASSERT_TRUE(posted);
  EXPECT_EQ(posted->status, 200) << posted->body;
  EXPECT_EQ(Stat(a, "Online_Lifetime_Wins"), 5);
  // No device computes a rating, with the credential or without.
  auto rating =
      Http().Post("/v1/statistics", {{"Authorization", "Bearer " + a.token}},
                  json({{"statistics", {{{"name", "Online_Rating"}, {"value", 3000}}}}}).dump(), "application/json");
  ASSERT_TRUE(rating);
  EXPECT_EQ(rating->status, 403);
  auto reply =
      PostResult(std::string("Bearer ") + kCredential, {{"matchId", "m"}, {"winner", a.publicId}, {"loser", "b"}});
  ASSERT_TRUE(reply);
  // Even the right secret is refused, because this backend was given none to compare with.
  EXPECT_EQ(reply->status, 401);
}

// A credential that cannot be read would refuse every report (or take every
// device's): neither program starts.
TEST_F(WitnessedMatch, ACredentialFileThatCannotServeStopsBothProgramsAtStart) {
  std::ofstream(dir_ + "/short", std::ios::binary) << "too short\n";
  // Either line alone would be a good credential, so only the second line can be the reason to
  // refuse. The file /none is never written and stands for a missing one.
  std::ofstream(dir_ + "/two-lines", std::ios::binary) << kCredential << "\n" << kCredential << "\n";
  for (const std::string file : {"/none", "/short", "/two-lines"}) {
    SCOPED_TRACE(file);
    server_test::ChildProcess relay({DUEL_RELAY_BIN, "--listen", "127.0.0.1:0", "--backend", "http://127.0.0.1:1",
                                     "--service-credential-file", dir_ + file},
                                    [](const std::string&) { return true; });
    // A POSIX wait status keeps the exit code in its second byte, so 1 << 8 = 256 means the relay
    // ended with code 1 and was not killed by a signal.
    EXPECT_EQ(relay.Stop(0), 1 << 8);
    EXPECT_THROW(StartBackend({"--service-credential-file", dir_ + file}), std::exception);
  }
}

}  // namespace
}  // namespace relay_test
