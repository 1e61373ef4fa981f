/*
 * Checks a backend that records requests and lets the test choose each answer. A call is known by
 * its index in sending order; a Succeed method or Fail queues the answer for that index, and the
 * handler runs in the next Poll().
 */
#include "platform/backend/fake_backend_service.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace platform {
namespace {

using Kind = FakeBackendService::Kind;

TEST(FakeBackendServiceTest, RecordsRequestsAndAnswersOnlyInPoll) {
  FakeBackendService backend;
  std::vector<std::string> seen;
  backend.Login(
      {"device", true, InfoRequestParameters{true}},
      [&](const LoginResult& r) { seen.push_back("login " + r.accountId); }, nullptr);
  backend.UpdatePlayerStatistics(
      {{"SHIKATSUwins", 4}}, [&](const auto&) { seen.push_back("stats"); }, nullptr);
  backend.GetLeaderboardAroundPlayer(
      {"SHIKATSUwins", 10},
      [&](const LeaderboardResult& r) { seen.push_back("around " + std::to_string(r.entries.size())); }, nullptr);
  ASSERT_EQ(backend.calls().size(), 3u);
  EXPECT_EQ(backend.calls()[0].login.customId, "device");
  EXPECT_TRUE(backend.calls()[0].login.infoRequestParameters->getPlayerProfile);
  EXPECT_EQ(backend.calls()[1].statistics[0].statisticName, "SHIKATSUwins");
  EXPECT_EQ(backend.calls()[1].statistics[0].value, 4);
  EXPECT_EQ(backend.calls()[2].aroundPlayer.maxResultsCount, 10);
  EXPECT_EQ(backend.LastCall(Kind::kUpdateStatistics), 1u);
  // The around-player request has a kind of its own, so it does not count as kGetLeaderboard.
  EXPECT_FALSE(backend.LastCall(Kind::kGetLeaderboard));

  // Call 2 is answered before call 0, and Poll() delivers in the order of answering, not of
  // sending.
  backend.SucceedLeaderboard(2, {{{0, std::nullopt, "a", 3}}});
  backend.SucceedLogin(0, {"acc", true, PlayerProfile{}});
  EXPECT_TRUE(seen.empty());
  // Three calls less two answered leaves one; an answer counts even before it is delivered.
  EXPECT_EQ(backend.UnansweredCount(), 1u);
  backend.Poll();
  EXPECT_EQ(seen, (std::vector<std::string>{"around 1", "login acc"}));
  // A delivered answer is not delivered again.
  backend.Poll();
  EXPECT_EQ(seen.size(), 2u);
}

TEST(FakeBackendServiceTest, ErrorsCarryTheRequestName) {
  FakeBackendService backend;
  std::string report;
  backend.UpdateDisplayName("ab", nullptr, [&](const BackendError& e) { report = e.ReportText(); });
  // The request name is left empty here; the fake fills it in from the recorded call.
  backend.Fail(0, BackendError("", 400, "InvalidDisplayName", "too short"));
  backend.Poll();
  EXPECT_EQ(report, "UpdateDisplayName failed: HTTP 400 InvalidDisplayName: too short");
}

TEST(FakeBackendServiceTest, EachCallIsAnsweredOnceAndByItsKind) {
  FakeBackendService backend;
  backend.UpdateDisplayName("Mai", nullptr, nullptr);
  // An answer of the wrong kind throws and leaves the call open, so the right one below still
  // works.
  EXPECT_THROW(backend.SucceedLogin(0, {}), std::logic_error);
  backend.SucceedDisplayName(0);
  // The call counts as answered although Poll() has not run.
  EXPECT_THROW(backend.SucceedDisplayName(0), std::logic_error);
  EXPECT_THROW(backend.Fail(0, {}), std::logic_error);
  EXPECT_THROW(backend.Fail(5, {}), std::logic_error);
}

TEST(FakeBackendServiceTest, DisplayNameReplyEchoesTheRequestAndHandlersMaySendMore) {
  FakeBackendService backend;
  std::string named;
  backend.UpdateDisplayName(
      "Nagatomo",
      [&](const UpdateDisplayNameResult& r) {
        named = r.displayName;
        // Sends from inside a handler, so Poll() must cope with a new call arriving while it
        // delivers. The call is recorded at once, as index 1.
        backend.GetLeaderboard({"SHIKATSUwins", 0, 10}, nullptr, nullptr);
      },
      nullptr);
  backend.SucceedDisplayName(0);
  backend.Poll();
  EXPECT_EQ(named, "Nagatomo");
  ASSERT_EQ(backend.calls().size(), 2u);
  EXPECT_EQ(backend.calls()[1].kind, Kind::kGetLeaderboard);
  EXPECT_EQ(backend.calls()[1].leaderboard.maxResultsCount, 10);
}

}  // namespace
}  // namespace platform
