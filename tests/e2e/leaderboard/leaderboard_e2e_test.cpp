// The leaderboard screens through the headless driver, against a real
// duel-backend. Frames keep pace with the wall clock (`realtime on`) so the
// backend's replies can arrive while a script waits for them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "server/backend_process.h"
#include "support/script_runner.h"

namespace {

using testing_support::RunScript;
using testing_support::ScriptResult;
using testing_support::TempDir;

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += "\n  " + l;
  return all;
}

bool Has(const ScriptResult& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

std::size_t CountOf(const ScriptResult& r, const std::string& line) {
  return static_cast<std::size_t>(std::count(r.lines.begin(), r.lines.end(), line));
}

// A row's log line: "position accountId value" with an account id of its own.
bool HasEntryLine(const ScriptResult& r, int position, int value) {
  const std::string head = std::to_string(position) + " ", tail = " " + std::to_string(value);
  return std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& l) {
    return l.size() > head.size() + tail.size() + 1 && l.starts_with(head) && l.ends_with(tail) &&
           l.substr(head.size(), l.size() - head.size() - tail.size()).find(' ') == std::string::npos;
  });
}

// A loopback port nothing listens on.
int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (fd >= 0) close(fd);
    return 1;  // nothing listens on port 1 either
  }
  close(fd);
  return ntohs(addr.sin_port);
}

class LeaderboardE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = std::make_unique<server_test::BackendProcess>(
        std::vector<std::string>{"--database", (folder_.path() / "db.sqlite3").string()});
    url_ = "http://127.0.0.1:" + std::to_string(backend_->port());
  }

  // One run of the game on the device whose data folder is `device`.
  ScriptResult Play(const std::string& device, const std::string& script, const std::string& url = "") {
    const auto data = folder_.path() / device;
    ScriptResult r = RunScript("realtime on\n" + script + "quit\n",
                               {"--data", data.string(), "--backend", url.empty() ? url_ : url, "--seed", "7"});
    EXPECT_EQ(r.exitCode, 0) << "driver output:" << Joined(r.lines);
    return r;
  }

  TempDir folder_;
  std::unique_ptr<server_test::BackendProcess> backend_;
  std::string url_;
};

// A new device on the More menu's SHIKATSU board: the name window first, the
// board after the name is accepted, the report sent and the top list shown.
TEST_F(LeaderboardE2E, ANewDeviceNamesItselfThenTheTopListShows) {
  // Another player already holds a streak of 7.
  ScriptResult other = Play("aki", R"(scene MoreShikatsuLeaderboard
until active nameWindow 10
set GameManager wins 7
input nameInput Aki
tap submitButton
until active leaderboardWindow 10
wait 1
print log
)");
  ASSERT_TRUE(Has(other, "Successfull leaderboard sent")) << Joined(other.lines);

  ScriptResult first = Play("kenji", R"(scene MoreShikatsuLeaderboard
until active nameWindow 10
print active leaderboardWindow
print active backButton
input nameInput Kenji
tap submitButton
until active leaderboardWindow 10
print active nameWindow
print active backButton
until active row 10
print text rank
print text name
print text value
wait 1
print log
)");
  const std::vector<std::string> expectedStart = {"false", "false", "false", "true", "1", "Aki", "7"};
  ASSERT_GE(first.lines.size(), expectedStart.size());
  EXPECT_EQ(std::vector<std::string>(first.lines.begin(), first.lines.begin() + 7), expectedStart)
      << Joined(first.lines);
  EXPECT_TRUE(Has(first, "Successful login/account create!"));
  EXPECT_TRUE(Has(first, "Updated display name!"));
  EXPECT_TRUE(Has(first, "Successfull leaderboard sent"));
  EXPECT_TRUE(HasEntryLine(first, 0, 7)) << Joined(first.lines);
  EXPECT_FALSE(Has(first, "Error while loggin in/creating account!"));

  // The next visit knows the name: no window, and the earlier report is on the board.
  ScriptResult again = Play("kenji", R"(scene MoreShikatsuLeaderboard
until active leaderboardWindow 10
print active nameWindow
until active row 10
wait 1
print rows rowsParent
print log
)");
  // A top list marks no row: both keep the template's colour.
  EXPECT_EQ(again.AnswerTo("print rows rowsParent"), "1 | Aki | 7 | #241a18ff\n2 | Kenji | 0 | #241a18ff\n.");
  EXPECT_EQ(again.AnswerTo("print active nameWindow"), "false") << Joined(again.lines);
  EXPECT_TRUE(HasEntryLine(again, 0, 7)) << Joined(again.lines);
  EXPECT_TRUE(HasEntryLine(again, 1, 0)) << Joined(again.lines);
}

// The SHIKATSU board after a match: the list around the player holds the player.
TEST_F(LeaderboardE2E, AfterAShikatsuMatchTheBoardAroundThePlayerShowsTheirRow) {
  ScriptResult r = Play("mika", R"(scene ShikatsuLeaderboard
set GameManager wins 3
until active nameWindow 10
print active nextButton
input nameInput Mika
tap submitButton
until active leaderboardWindow 10
print active nextButton
print active exitButton
until active row 10
print text rank
print text name
wait 1
print rows rowsParent
print log
)");
  // The player's own row in its own colour.
  const std::string rows = r.AnswerTo("print rows rowsParent");
  EXPECT_TRUE(rows == "1 | Mika | 3 | #444429ff\n." || rows == "1 | Mika | 0 | #444429ff\n.") << rows;
  const std::vector<std::string> expectedStart = {"false", "true", "true", "1", "Mika"};
  ASSERT_GE(r.lines.size(), expectedStart.size());
  EXPECT_EQ(std::vector<std::string>(r.lines.begin(), r.lines.begin() + 5), expectedStart) << Joined(r.lines);
  EXPECT_TRUE(Has(r, "Successfull leaderboard sent"));
  // The fetch does not wait for the report: the row holds 3, or 0 when it came first.
  EXPECT_TRUE(HasEntryLine(r, 0, 3) || HasEntryLine(r, 0, 0)) << Joined(r.lines);
}

// Nobody answers: the board and both buttons appear so the player can
// leave; the login, the report and the fetch each log the two error lines.
TEST_F(LeaderboardE2E, AnUnreachableBackendRevealsTheBoardAndButtons) {
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(ClosedPort());
  ScriptResult r = Play("offline", R"(scene OnlineWinStreakLeaderboard
print active leaderboardWindow
until active leaderboardWindow 10
print active nextButton
print active exitButton
wait 1
print active row
print log
)",
                        nowhere);
  ASSERT_GE(r.lines.size(), 5u) << Joined(r.lines);
  EXPECT_EQ(std::vector<std::string>(r.lines.begin(), r.lines.begin() + 4),
            (std::vector<std::string>{"false", "true", "true", "missing"}))
      << Joined(r.lines);
  EXPECT_EQ(CountOf(r, "Error while loggin in/creating account!"), 3u) << Joined(r.lines);
  const auto first = std::find(r.lines.begin(), r.lines.end(), "Error while loggin in/creating account!");
  ASSERT_NE(first, r.lines.end());
  ASSERT_NE(first + 1, r.lines.end());
  EXPECT_TRUE((first + 1)->starts_with("Login failed: no reply ConnectionError")) << *(first + 1);
  EXPECT_FALSE(Has(r, "Successful login/account create!"));
}

// The name prompt of the match-results screen acts only after a SHIKATSU match.
TEST_F(LeaderboardE2E, TheResultsNamePromptActsOnlyAfterAShikatsuMatch) {
  ScriptResult other = Play("dan", R"(scene MatchResults
set GameManager easy true
wait 1
print active nameWindow
print active matchResultsCanvas
print log
)");
  EXPECT_EQ(other.lines, (std::vector<std::string>{"false", "true", "."})) << Joined(other.lines);

  ScriptResult shikatsu = Play("dan", R"(scene MatchResults
set GameManager chaos true
until active nameWindow 10
print active matchResultsCanvas
input nameInput Dan
tap submitButton
until active matchResultsCanvas 10
wait 1
print log
)");
  EXPECT_TRUE(Has(shikatsu, "false")) << Joined(shikatsu.lines);
  EXPECT_TRUE(Has(shikatsu, "Updated display name!")) << Joined(shikatsu.lines);
  EXPECT_TRUE(Has(shikatsu, "Successfull leaderboard sent")) << Joined(shikatsu.lines);
}

}  // namespace
