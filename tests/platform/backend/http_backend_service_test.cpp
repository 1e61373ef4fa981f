/*
 * Runs the HTTP backend client against a real backend process, started afresh for each fixture
 * test, and against bare local sockets where no server answers. Requests are handed over with a
 * reply callback and an error callback, and these run on the calling thread from inside Poll().
 * The tests therefore keep the outcome in an optional or a counter and poll until it is filled.
 * The HTTPS cases put a TLS front with a freshly made certificate before the same backend.
 */
#include "platform/backend/live/http_backend_service.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "server/backend_process.h"
#include "server/tls_front.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Polls like the frame loop until `done` holds or the time is up.
template <typename Pred>
bool PollUntil(BackendService& backend, Pred done, std::chrono::milliseconds limit = 10s) {
  // The steady clock keeps a change of the system time from shortening or stretching the wait.
  auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is looked at before the deadline and before any Poll(), so one that already
  // holds returns true at once. The limit costs time only when a test is failing.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    backend.Poll();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Gives each test its own directory, database and backend process, so accounts and statistics of
// one test never show up on the boards of another.
class HttpBackendServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test binaries that run side by side out of each
    // other's database.
    dir_ = std::filesystem::temp_directory_path() / ("duel-client-test-" + std::to_string(getpid()) + "-" +
                                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    server_ = std::make_unique<server_test::BackendProcess>(
        std::vector<std::string>{"--database", (dir_ / "b.sqlite3").string(), "--logins-per-minute", "0"});
    // The port is known only once the process object exists, so the address is put together last.
    url_ = "http://127.0.0.1:" + std::to_string(server_->port());
  }
  void TearDown() override {
    // The server goes first, because its database lies in the directory removed next.
    server_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Turns the asynchronous login into a blocking one by polling until the reply is in. It checks
  // with EXPECT, since ASSERT cannot be used in a function that returns a value; after a failure
  // the caller gets a default LoginResult.
  LoginResult LoginAs(HttpBackendService& backend, const std::string& device, bool profile = true) {
    std::optional<LoginResult> result;
    std::optional<InfoRequestParameters> info;
    if (profile) info = InfoRequestParameters{true};
    backend.Login(
        {device, true, info}, [&](const LoginResult& r) { result = r; },
        [&](const BackendError& e) { ADD_FAILURE() << e.ReportText(); });
    EXPECT_TRUE(PollUntil(backend, [&] { return result.has_value(); }));
    return result.value_or(LoginResult{});
  }

  std::filesystem::path dir_;
  std::unique_ptr<server_test::BackendProcess> server_;
  std::string url_;
};

TEST_F(HttpBackendServiceTest, TheGameFlowOnTheFrameThread) {
  HttpBackendService backend(url_);
  const auto frameThread = std::this_thread::get_id();
  // True only while Poll() runs. The thread check alone would miss a callback made directly from
  // within a request call, which is on the right thread but at the wrong moment.
  bool inPoll = false;
  auto onFrame = [&] {
    EXPECT_EQ(std::this_thread::get_id(), frameThread);
    EXPECT_TRUE(inPoll);
  };
  auto fail = [&](const BackendError& e) { ADD_FAILURE() << e.ReportText(); };
  // The frame loop: answers may only arrive while Poll() runs.
  auto poll = [&](auto done) {
    // The same loop as PollUntil, written out because the flag has to be raised and lowered around
    // the Poll() call itself.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      inPoll = true;
      backend.Poll();
      inPoll = false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  };

  std::optional<LoginResult> login;
  backend.Login(
      {"device-x", true, InfoRequestParameters{true}},
      [&](const LoginResult& r) {
        onFrame();
        login = r;
      },
      fail);
  ASSERT_TRUE(poll([&] { return login.has_value(); }));
  EXPECT_TRUE(login->newlyCreated);
  ASSERT_TRUE(login->profile.has_value());
  EXPECT_FALSE(login->profile->displayName.has_value());
  EXPECT_TRUE(backend.HasSession());

  // A running total over the whole test: 1 after the name, 2 after the statistics, 4 after both
  // boards. Each wait names the total expected by then.
  int answered = 0;
  backend.UpdateDisplayName(
      "Ibara",
      [&](const UpdateDisplayNameResult& r) {
        onFrame();
        EXPECT_EQ(r.displayName, "Ibara");
        ++answered;
      },
      fail);
  ASSERT_TRUE(poll([&] { return answered == 1; }));
  backend.UpdatePlayerStatistics(
      {{"SHIKATSUwins", 6}, {"Online_Lifetime_Wins", 2}},
      [&](const auto&) {
        onFrame();
        ++answered;
      },
      fail);
  // The statistics must be stored before the boards are asked for, or the values 6 and 2 checked
  // below might not be there yet.
  ASSERT_TRUE(poll([&] { return answered == 2; }));

  LeaderboardResult top, around;
  // Each asking for a second statistic: one the player holds, one they do not.
  backend.GetLeaderboard(
      {"SHIKATSUwins", 0, 10, "Online_Lifetime_Wins"},
      [&](const LeaderboardResult& r) {
        onFrame();
        top = r;
        ++answered;
      },
      fail);
  backend.GetLeaderboardAroundPlayer(
      {"Online_Lifetime_Wins", 10, "Online_Highest_Win_Streak"},
      [&](const LeaderboardResult& r) {
        onFrame();
        around = r;
        ++answered;
      },
      fail);
  // Both board requests are under way together and may be answered in either order, so the wait is
  // for the pair.
  ASSERT_TRUE(poll([&] { return answered == 4; }));
  ASSERT_EQ(top.entries.size(), 1u);
  // Positions count from zero: the only player on the board is at 0.
  EXPECT_EQ(top.entries[0].position, 0);
  EXPECT_EQ(top.entries[0].accountId, login->accountId);
  EXPECT_EQ(top.entries[0].displayName, "Ibara");
  EXPECT_EQ(top.entries[0].statValue, 6);
  EXPECT_EQ(top.entries[0].alsoValue, 2);
  ASSERT_EQ(around.entries.size(), 1u);
  EXPECT_EQ(around.entries[0].statValue, 2);
  // No streak was ever sent for this player, and that comes back as no value, not as 0.
  EXPECT_EQ(around.entries[0].alsoValue, std::nullopt);

  // Without info request parameters there is no profile.
  LoginResult plain = LoginAs(backend, "device-x", false);
  // The same device id leads back to the account made above.
  EXPECT_FALSE(plain.newlyCreated);
  EXPECT_EQ(plain.accountId, login->accountId);
  EXPECT_FALSE(plain.profile.has_value());
}

TEST_F(HttpBackendServiceTest, ServerRefusalsBecomeErrorsWithAReport) {
  HttpBackendService backend(url_);
  std::optional<BackendError> error;
  auto onError = [&](const BackendError& e) { error = e; };
  // No login yet: the backend refuses.
  backend.UpdatePlayerStatistics(
      {{"SHIKATSUwins", 1}}, [](const auto&) { ADD_FAILURE(); }, onError);
  ASSERT_TRUE(PollUntil(backend, [&] { return error.has_value(); }));
  EXPECT_EQ(error->httpStatus, 401);
  EXPECT_EQ(error->errorName, "NotAuthenticated");

  LoginAs(backend, "device-y");
  // Without the reset the next wait would end at once on the 401 still held from before.
  error.reset();
  backend.UpdateDisplayName(
      "ab", [](const auto&) { ADD_FAILURE(); }, onError);
  ASSERT_TRUE(PollUntil(backend, [&] { return error.has_value(); }));
  // The report has to name the request, the status, the error and the server's own explanation;
  // "ab" is one character short of the minimum.
  std::string report = error->ReportText();
  EXPECT_NE(report.find("UpdateDisplayName"), std::string::npos) << report;
  EXPECT_NE(report.find("400"), std::string::npos) << report;
  EXPECT_NE(report.find("InvalidDisplayName"), std::string::npos) << report;
  EXPECT_NE(report.find("at least 3"), std::string::npos) << report;

  error.reset();
  backend.GetLeaderboard(
      {"NoSuchBoard", 0, 10}, [](const auto&) { ADD_FAILURE(); }, onError);
  ASSERT_TRUE(PollUntil(backend, [&] { return error.has_value(); }));
  EXPECT_EQ(error->errorName, "UnknownStatistic");
}

TEST_F(HttpBackendServiceTest, EveryRequestIsAnsweredExactlyOnce) {
  HttpBackendService backend(url_, {3, 3000ms, 5000ms, ""});
  LoginAs(backend, "device-z");
  int replies = 0, errors = 0;
  auto ok = [&](const auto&) { ++replies; };
  auto bad = [&](const BackendError&) { ++errors; };
  // Ten rounds of three requests make 30 answers: 20 replies from the first two kinds and 10
  // errors from the third.
  for (int i = 0; i < 10; ++i) {
    backend.UpdatePlayerStatistics({{"SHIKATSUwins", i}}, ok, bad);
    backend.GetLeaderboardAroundPlayer({"SHIKATSUwins", 10}, ok, bad);
    backend.GetLeaderboard({"SHIKATSUwins", 0, 101}, ok, bad);  // refused: max above 100
  }
  ASSERT_TRUE(PollUntil(backend, [&] { return replies + errors == 30; }));
  // A little more time and one more Poll() let a surplus callback show itself; it would push a
  // count past 20 or 10.
  std::this_thread::sleep_for(50ms);
  backend.Poll();
  EXPECT_EQ(replies, 20);
  EXPECT_EQ(errors, 10);
}

// Over HTTPS, as behind the load balancer: only a certificate signed by an
// authority the client trusts, for the host it asked for, lets a request
// through; any other is a connection error, never a reply.
TEST_F(HttpBackendServiceTest, HttpsChecksTheCertificateAndItsHostName) {
  const auto own = server_test::MakeSelfSigned(dir_, "own", "IP:127.0.0.1,DNS:localhost");
  const auto other = server_test::MakeSelfSigned(dir_, "other", "IP:127.0.0.1");
  const auto elsewhere = server_test::MakeSelfSigned(dir_, "elsewhere", "DNS:elsewhere.test");
  server_test::TlsFront front(own, server_->port());
  server_test::TlsFront misnamed(elsewhere, server_->port());
  struct Case {
    const char* what;
    std::string url;
    std::string caFile;
    bool answered;
  };
  // Each refused case has one thing wrong. The other authority's certificate covers the same
  // address, so only the signer differs; in the last case the certificate is itself trusted, so
  // only the host name can fail.
  const Case cases[] = {
      {"trusted", front.Url(), own.cert.string(), true},
      {"trusted, by name", "https://localhost:" + std::to_string(front.port()), own.cert.string(), true},
      {"no authority given: the system's do not know it", front.Url(), "", false},
      {"another authority", front.Url(), other.cert.string(), false},
      {"for another host", misnamed.Url(), elsewhere.cert.string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HttpBackendService backend(c.url, {1, 3000ms, 5000ms, c.caFile});
    std::optional<LoginResult> result;
    std::optional<BackendError> error;
    backend.Login(
        {std::string("tls-") + c.what, true, InfoRequestParameters{true}}, [&](const LoginResult& r) { result = r; },
        [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(PollUntil(backend, [&] { return result || error; }));
    if (!c.answered) {
      ASSERT_TRUE(error.has_value());
      // Status 0 means that no HTTP answer was received.
      EXPECT_EQ(error->httpStatus, 0);
      EXPECT_EQ(error->errorName, "ConnectionError");
      continue;
    }
    // The wait ended with one of the two set, so when the result is missing there is an error to
    // print.
    ASSERT_TRUE(result.has_value()) << error->ReportText();
    // The session goes on over the same channel.
    std::optional<UpdateDisplayNameResult> named;
    // The case's index makes the names differ: "Tls0" and "Tls1" for the two answered cases.
    backend.UpdateDisplayName(
        "Tls" + std::to_string(&c - cases), [&](const auto& r) { named = r; },
        [&](const BackendError& e) { ADD_FAILURE() << e.ReportText(); });
    EXPECT_TRUE(PollUntil(backend, [&] { return named.has_value(); }));
  }
}

// A load balancer ends idle keep-alive connections on its own clock; the
// request after a pause still gets through, and the game lives (a TLS write
// into a closed connection would raise SIGPIPE).
TEST_F(HttpBackendServiceTest, ARequestAfterThePauseOfTheFrontEndingIdleConnectionsGetsThrough) {
  const auto own = server_test::MakeSelfSigned(dir_, "own", "IP:127.0.0.1");
  server_test::TlsFront front(own, server_->port(), 1);
  HttpBackendService backend(front.Url(), {1, 3000ms, 5000ms, own.cert.string()});
  LoginAs(backend, "paused");
  // The second round shows that recovering from a dropped connection works more than once.
  for (int round = 0; round < 2; ++round) {
    std::this_thread::sleep_for(2500ms);
    std::optional<LeaderboardResult> board;
    backend.GetLeaderboard(
        {"SHIKATSUwins", 0, 10}, [&](const LeaderboardResult& r) { board = r; },
        [&](const BackendError& e) { ADD_FAILURE() << e.ReportText(); });
    EXPECT_TRUE(PollUntil(backend, [&] { return board.has_value(); })) << "after pause " << round;
  }
}

TEST(HttpBackendServiceOfflineTest, NoServerMeansAnErrorNotASilence) {
  // A port that was free a moment ago: nothing listens there.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at zero, so the system picks a free one; getsockname then reads it back, in
  // network byte order.
  ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
  close(probe);
  HttpBackendService backend("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)));
  std::optional<BackendError> error;
  backend.Login(
      {"d", true, std::nullopt}, [](const auto&) { ADD_FAILURE(); }, [&](const BackendError& e) { error = e; });
  ASSERT_TRUE(PollUntil(backend, [&] { return error.has_value(); }));
  EXPECT_EQ(error->httpStatus, 0);
  EXPECT_EQ(error->errorName, "ConnectionError");
  // Even an error made without any server answer says which request it belongs to.
  EXPECT_NE(error->ReportText().find("Login"), std::string::npos);
}

TEST(HttpBackendServiceOfflineTest, AServerThatNeverAnswersTimesOut) {
  // Listens (so the connection is made) but never reads or replies.
  int silent = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The kernel completes connections for a listening socket without accept(), so connecting
  // succeeds and only the wait for a reply can run out.
  ASSERT_EQ(listen(silent, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
  std::optional<BackendError> error;
  auto started = std::chrono::steady_clock::now();
  {
    // The client lives in its own block so that the time measured below includes its destruction,
    // which must not hang on the silent server either.
    HttpBackendService backend("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)), {1, 300ms, 300ms, ""});
    backend.GetLeaderboard(
        {"SHIKATSUwins", 0, 10}, [](const auto&) { ADD_FAILURE(); }, [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(PollUntil(
        backend, [&] { return error.has_value(); }, 5s));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
  EXPECT_EQ(error->httpStatus, 0);
  close(silent);
}

}  // namespace
}  // namespace platform
