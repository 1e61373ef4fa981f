// The menus that talk to the backend, against a real duel-backend on loopback.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "server/backend_process.h"

namespace {

using menus_e2e::ExpectOnlyMissingSceneErrors;
using menus_e2e::HasLine;
using menus_e2e::HasLineContaining;
using menus_e2e::kNoBackend;
using menus_e2e::ReachedOrAskedFor;
using testing_support::RunScript;
using testing_support::TempDir;

// Drives the menus' login and naming by script and checks what the driver printed. Each fixture
// test has its own backend on a fresh database, so its account starts without a name, and Args()
// points the driver at that backend and at a separate game data folder. Scripts print button
// states and the log as they go; the checks look answers up by command. The last test does without
// the fixture and uses an address where logins fail.
class MenusBackendFlow : public ::testing::Test {
 protected:
  // A skip returns before the backend is made, and GoogleTest then leaves out the test body, so
  // Args() never reads a null `backend`.
  void SetUp() override {
    if (!server_test::BackendProcess::Built()) GTEST_SKIP() << "built without duel-backend";
    backend = std::make_unique<server_test::BackendProcess>(
        std::vector<std::string>{"--database", (serverData.path() / "db.sqlite3").string()});
  }
  std::vector<std::string> Args() {
    return {"--data", gameData.path().string(), "--backend", "http://127.0.0.1:" + std::to_string(backend->port())};
  }

  // Members are destroyed in reverse order, so `backend` goes before the folder that holds its
  // database.
  TempDir serverData, gameData;
  std::unique_ptr<server_test::BackendProcess> backend;
};

TEST_F(MenusBackendFlow, TheRankButtonShowsOnceTheAccountHasADisplayName) {
  // The backend answers in wall-clock time.
  auto r = RunScript(R"(realtime on
scene MoreMenu
wait 3
print active rankButton
print active fakeRankButton
print log
reachability lan
scene ModeSelect
frames 1
tap questButton
until active nameWindow 5
input nameInput Kenji
tap submitNameButton
until scene Quest 3
print scene
print log
scene MoreMenu
until active rankButton 5
print active rankButton
print active fakeRankButton
tap rankButton
until scene LeaderboardSelect 2
print scene
quit
)",
                     Args());
  // A timeout waiting for either scene passes, but one on nameWindow or rankButton still fails the
  // test.
  ExpectOnlyMissingSceneErrors(r, {"Quest", "LeaderboardSelect"});
  // A new account has no name: the placeholder stands.
  EXPECT_EQ(r.AnswerTo("print active rankButton"), "false") << r.out;
  EXPECT_EQ(r.AnswerTo("print active fakeRankButton"), "true") << r.out;
  EXPECT_TRUE(r.AnswerTo("print log").starts_with("Successful login/account create!\n")) << r.out;
  EXPECT_TRUE(HasLine(r, "Connected via Wi-Fi")) << r.out;
  EXPECT_TRUE(HasLine(r, "Updated display name!")) << r.out;
  EXPECT_TRUE(ReachedOrAskedFor(r, "Quest")) << r.out;
  // Named now: the working rank button (printed after the second log), which
  // leads to the leaderboards.
  const auto out = menus_e2e::WithoutErrors(r);
  // AnswerTo gives the first answer to a repeated command, so the second pair of button states is
  // found by place: each `print log` ends in a "." line, and the two lines after the second one
  // are rankButton and fakeRankButton. An error line in between would shift them, hence
  // `WithoutErrors`.
  auto secondLogEnd = std::find(std::find(out.begin(), out.end(), ".") + 1, out.end(), ".");
  ASSERT_LT(secondLogEnd + 2, out.end()) << r.out;
  EXPECT_EQ(*(secondLogEnd + 1), "true") << r.out;
  EXPECT_EQ(*(secondLogEnd + 2), "false") << r.out;
  EXPECT_TRUE(ReachedOrAskedFor(r, "LeaderboardSelect")) << r.out;
}

// A name the game's own check refuses never leaves the prompt; one that only
// the backend can refuse (an invisible character) comes back refused; each
// keeps the prompt open with the reason, and a good name leads into the quest.
TEST_F(MenusBackendFlow, ARefusedNameIsExplainedAndAnotherLeadsIntoTheQuest) {
  auto r = RunScript(
      "realtime on\nreachability carrier\nscene ModeSelect\nframes 1\ntap questButton\n"
      "until active nameWindow 5\ninput nameInput ab\ntap submitNameButton\nframes 2\n"
      "print text nameRefusal\nprint log\n"
      "input nameInput Ken\u200Bji\ntap submitNameButton\nwait 1\nprint active nameWindow\n"
      "print text nameRefusal\n"
      "input nameInput Kenji\ntap submitNameButton\nuntil scene Quest 3\nprint scene\nprint log\nquit\n",
      Args());
  ExpectOnlyMissingSceneErrors(r, {"Quest"});
  EXPECT_EQ(r.AnswerTo("print text nameRefusal"), "That name is too short: use 3 to 25 characters.") << r.out;
  EXPECT_FALSE(r.AnswerTo("print log").find("Error while loggin in") != std::string::npos)
      << "a name the game refuses is never sent\n"
      << r.out;
  EXPECT_EQ(r.AnswerTo("print active nameWindow"), "true") << "the refused name keeps the prompt open\n" << r.out;
  EXPECT_EQ(r.AnswerTo("print text nameRefusal", 1),
            "That name holds hidden characters: use letters, numbers and spaces.")
      << r.out;
  // HasLine searches the whole output, but the first log was just shown to lack this error, so it
  // comes from a later name.
  EXPECT_TRUE(HasLine(r, "Error while loggin in/creating account!")) << "the backend's refusal\n" << r.out;
  EXPECT_TRUE(HasLine(r, "Updated display name!")) << r.out;
  EXPECT_TRUE(ReachedOrAskedFor(r, "Quest")) << r.out;
}

TEST_F(MenusBackendFlow, WithoutANetworkTheQuestIsAskedForAtOnce) {
  // The backend is up and its address is passed, so only `reachability none` can hold the login
  // back.
  auto r = RunScript(R"(reachability none
scene ModeSelect
frames 1
tap questButton
print log
until scene Quest 1
print scene
quit
)",
                     Args());
  ExpectOnlyMissingSceneErrors(r, {"Quest"});
  EXPECT_EQ(r.AnswerTo("print log"), "No internet connection\n.") << "no login was tried\n" << r.out;
  EXPECT_TRUE(ReachedOrAskedFor(r, "Quest")) << r.out;
}

// Needs no duel-backend, so it also runs in builds where the fixture's tests are skipped.
TEST(MenusOffline, TheMoreMenuKeepsItsRankButtonsWhenTheBackendCannotBeReached) {
  TempDir data;
  auto r = RunScript(R"(realtime on
scene MoreMenu
wait 1.5
print active rankButton
print active fakeRankButton
print log
quit
)",
                     {"--data", data.path().string(), "--backend", kNoBackend});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.AnswerTo("print active rankButton"), "false") << r.out;
  EXPECT_EQ(r.AnswerTo("print active fakeRankButton"), "true") << r.out;
  EXPECT_TRUE(r.AnswerTo("print log").starts_with("Error while loggin in/creating account!\n")) << r.out;
  EXPECT_TRUE(HasLineContaining(r, "Login failed")) << r.out;
}

}  // namespace
