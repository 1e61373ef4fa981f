// The shared client flow, driven through the SHIKATSU board after a match
// (the member with every step: login, name prompt, report, fetch, rows).
#include "leaderboard/backend_client_flow.h"

#include <gtest/gtest.h>

#include "leaderboard/leaderboard_controller.h"
#include "leaderboard_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"

namespace leaderboard_test {
namespace {

// Plays the server's part by hand: a scene is opened, its requests collect in backend.calls(), and
// the test answers one by its index and steps frames before it checks call counts, controller
// flags and log lines. Last(kind) gives the index to answer, so a reply can only follow the frame
// that sent its request. A login reply with a name leads straight to the report and the fetch;
// without one, an accepted name has to come in between. Screen() dereferences a fresh lookup, so
// the board's scene must be open when it is used.
class ClientFlow : public LeaderboardTest {
 protected:
  leaderboard::LeaderboardController& Screen() { return *E().FindFirst<leaderboard::LeaderboardController>(); }
};

TEST_F(ClientFlow, LogsInOnceWithTheDeviceIdentifierCreatingTheAccountAndAskingForTheProfile) {
  Open("ShikatsuLeaderboard");
  ASSERT_EQ(backend.calls().size(), 1u);
  const auto& login = backend.calls()[0];
  EXPECT_EQ(login.kind, Kind::kLogin);
  EXPECT_EQ(login.login.customId, device.UniqueIdentifier());
  EXPECT_TRUE(login.login.createAccount);
  ASSERT_TRUE(login.login.infoRequestParameters.has_value());
  EXPECT_TRUE(login.login.infoRequestParameters->getPlayerProfile);
  // The login stays unanswered for 30 frames, so a per-frame step that did not wait for the reply
  // would show up as a second call.
  Frames(30);
  EXPECT_EQ(backend.calls().size(), 1u) << "nothing else is sent before the login reply";
}

TEST_F(ClientFlow, ReportsTheValueOfThatMomentAndFetchesInTheSameFrameOncePerVisit) {
  Open("ShikatsuLeaderboard");
  GM().wins = 4;
  // The reply is handed over while wins is 4, and the frame runs after it has become 6. A report
  // of 4 would mean the value was taken before the frame that sends it.
  backend.SucceedLogin(Last(Kind::kLogin), Account("acc-1", "Kenji"));
  GM().wins = 6;  // read when the report goes out, not when the login was sent
  Frames(1);
  EXPECT_TRUE(Screen().loginSuccess);
  ASSERT_EQ(Count(Kind::kUpdateStatistics), 1u);
  const auto& report = backend.calls()[Last(Kind::kUpdateStatistics)].statistics;
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].statisticName, "SHIKATSUwins");
  EXPECT_EQ(report[0].value, 6);
  // The report has had no reply at this point, so the fetch must go out without waiting for one.
  ASSERT_EQ(Count(Kind::kGetLeaderboardAroundPlayer), 1u);
  const auto& fetch = backend.calls()[Last(Kind::kGetLeaderboardAroundPlayer)].aroundPlayer;
  EXPECT_EQ(fetch.statisticName, "SHIKATSUwins");
  EXPECT_EQ(fetch.maxResultsCount, 10);
  EXPECT_TRUE(Screen().sentLeaderboard);
  EXPECT_TRUE(Screen().getLeaderboard);

  // Both flags are set by now, so a further change to 9 must not bring a second report or fetch.
  GM().wins = 9;
  Frames(20);
  EXPECT_EQ(Count(Kind::kUpdateStatistics), 1u);
  EXPECT_EQ(Count(Kind::kGetLeaderboardAroundPlayer), 1u);
  EXPECT_EQ(Count(Kind::kGetLeaderboard), 0u);
}

TEST_F(ClientFlow, WritesTheLogLinesOfEachReply) {
  Open("ShikatsuLeaderboard");
  AnswerLogin(Account("acc-1", std::nullopt));
  EXPECT_EQ(device.LogLines(), std::vector<std::string>{"Successful login/account create!"});

  Object("nameInput").GetComponent<platform::TextInput>()->text = "Kenji";
  ASSERT_TRUE(Press("submitButton"));
  backend.SucceedDisplayName(Last(Kind::kUpdateDisplayName));
  Frames(1);
  // The frame above is what sends the report, so it has to run before Last() can find it. The
  // fetch sent along with it stays unanswered and adds no log line.
  backend.SucceedStatistics(Last(Kind::kUpdateStatistics));
  Frames(1);
  EXPECT_EQ(LogSince(1), (std::vector<std::string>{"Updated display name!", "Successfull leaderboard sent"}));
}

TEST_F(ClientFlow, ANewAccountReportsNothingUntilTheNameIsAcceptedAndSendsTheNameAsTyped) {
  Open("ShikatsuLeaderboard");
  AnswerLogin(Account("acc-new", std::nullopt));
  Frames(30);
  EXPECT_FALSE(Screen().loginSuccess);
  EXPECT_EQ(Count(Kind::kUpdateStatistics), 0u);
  EXPECT_EQ(Count(Kind::kGetLeaderboardAroundPlayer), 0u);

  // Blank ends are refused, never trimmed: such a name is not sent at all.
  Object("nameInput").GetComponent<platform::TextInput>()->text = "  ken ji ";
  // The press goes through even with a refused name; the refusal shows only in the request count
  // staying 0.
  ASSERT_TRUE(Press("submitButton"));
  EXPECT_EQ(Count(Kind::kUpdateDisplayName), 0u);
  // A name that passes is sent as typed, its inner spaces kept.
  Object("nameInput").GetComponent<platform::TextInput>()->text = "ken  ji";
  ASSERT_TRUE(Press("submitButton"));
  ASSERT_TRUE(Press("submitButton"));
  ASSERT_EQ(Count(Kind::kUpdateDisplayName), 2u) << "each press sends one request";
  EXPECT_EQ(backend.calls()[Last(Kind::kUpdateDisplayName)].displayName, "ken  ji");

  // Two requests are pending and only the later one is answered; that single reply is enough for
  // one report and one fetch.
  backend.SucceedDisplayName(Last(Kind::kUpdateDisplayName));
  Frames(1);
  EXPECT_TRUE(Screen().loginSuccess);
  EXPECT_EQ(Count(Kind::kUpdateStatistics), 1u);
  EXPECT_EQ(Count(Kind::kGetLeaderboardAroundPlayer), 1u);
}

TEST_F(ClientFlow, AnEmptyDisplayNameCountsAsPresentAndAMissingProfileAsAbsent) {
  Open("ShikatsuLeaderboard");
  AnswerLogin(Account("acc-1", std::string()));
  EXPECT_TRUE(Screen().loginSuccess);
  EXPECT_FALSE(Shown("nameWindow"));

  // Opening the scene again starts over: loginSuccess was true on the first visit and has to be
  // false here.
  Open("ShikatsuLeaderboard");
  AnswerLogin(Account("acc-1", std::nullopt, /*withProfile=*/false));
  EXPECT_FALSE(Screen().loginSuccess);
  EXPECT_TRUE(Shown("nameWindow"));
}

TEST_F(ClientFlow, EveryFailureLogsTheTwoErrorLinesAndTheFlowGoesOnOnce) {
  Open("ShikatsuLeaderboard");
  const platform::BackendError error = Unreachable();
  backend.Fail(Last(Kind::kLogin), error);
  Frames(1);
  platform::BackendError expected = error;
  // The second log line is expected to name the request that failed, so the copy gets the name
  // before ReportText() builds the text.
  expected.request = "Login";
  EXPECT_EQ(device.LogLines(),
            (std::vector<std::string>{"Error while loggin in/creating account!", expected.ReportText()}));
  // After a failed login the report and the fetch still go out once, and fail too.
  ASSERT_EQ(Count(Kind::kUpdateStatistics), 1u);
  ASSERT_EQ(Count(Kind::kGetLeaderboardAroundPlayer), 1u);
  backend.Fail(Last(Kind::kUpdateStatistics), Unreachable());
  backend.Fail(Last(Kind::kGetLeaderboardAroundPlayer), Unreachable());
  Frames(5);
  // Login, report and fetch share the same first line, whatever the request was. Three failures of
  // two lines each make the six lines below.
  EXPECT_EQ(LogCount("Error while loggin in/creating account!"), 3u);
  EXPECT_EQ(device.LogLines().size(), 6u);
  EXPECT_EQ(Count(Kind::kUpdateStatistics), 1u);
  EXPECT_EQ(Count(Kind::kGetLeaderboardAroundPlayer), 1u);
}

TEST_F(ClientFlow, RepliesToAComponentThatIsGoneAreDropped) {
  Open("ShikatsuLeaderboard");
  E().Destroy(Screen().gameObject());
  Frames(1);
  AnswerLogin(Account("acc-1", "Kenji"));
  EXPECT_TRUE(device.LogLines().empty());

  // The same after the scene was replaced while a fetch was on its way.
  Open("ShikatsuLeaderboard");
  AnswerLogin(Account("acc-1", "Kenji"));
  // The index and the log size are taken before the scene changes, because the reply is given and
  // the log compared after the controller's scene is gone.
  const std::size_t fetch = Last(Kind::kGetLeaderboardAroundPlayer);
  const std::size_t logged = device.LogLines().size();
  Load("LeaderboardTestTarget");
  platform::LeaderboardResult rows;
  rows.entries = {Entry(0, "acc-1", "Kenji", 3)};
  backend.SucceedLeaderboard(fetch, rows);
  // One pending call succeeds and the other fails, so both reply paths are tried without a
  // receiver.
  backend.Fail(Last(Kind::kUpdateStatistics), Unreachable());
  Frames(2);
  EXPECT_EQ(device.LogLines().size(), logged);
}

// Without a backend service the screen behaves as if it were unreachable.
class NoBackend : public testing_support::GameTest {};

TEST_F(NoBackend, TheBoardStillOpensSoThePlayerCanLeave) {
  Load("ShikatsuLeaderboard");
  Frames(2);
  // Nobody answers a request here, so the failure must arrive by itself within the two frames. The
  // size is asserted first because the next lines index the log.
  ASSERT_GE(device.LogLines().size(), 2u);
  EXPECT_EQ(device.LogLines()[0], "Error while loggin in/creating account!");
  EXPECT_NE(device.LogLines()[1].find("no backend service"), std::string::npos);
  EXPECT_TRUE(E().Find("leaderboardWindow", false));
  EXPECT_TRUE(E().Find("exitButton", false));
}

}  // namespace
}  // namespace leaderboard_test
