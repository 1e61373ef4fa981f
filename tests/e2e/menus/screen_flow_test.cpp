// The menus' screen flow from a fresh data folder, through the headless driver.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

using menus_e2e::ExpectOnlyMissingSceneErrors;
using menus_e2e::HasLine;
using menus_e2e::kNoBackend;
using menus_e2e::ReachedOrAskedFor;
using testing_support::RunScript;
using testing_support::TempDir;

// Walks the menus' scenes by script with no backend to log in to, and compares the printed states,
// fields and keys. Each test owns one data folder and hands it through Args() to every run it
// makes, so a second run starts from the keys the first one saved. Where a scene may be absent
// from the build, the check accepts a request for it; elsewhere the whole output is compared, so a
// stray error line fails the test too.
std::vector<std::string> Args(const TempDir& dir) { return {"--data", dir.path().string(), "--backend", kNoBackend}; }

TEST(MenusScreenFlow, SplashMainMenuRulesPopUpOnFirstPlayThenModeSelectAndLocalPlay) {
  TempDir data;
  auto first = RunScript(R"(scene Splash
until scene MainMenu 5
frames 1
print active playButton
print active dojoButton
tap playButton
print active rulesPopUp
print key ShownRules
tap rulesNextButton
print active rulesPageTwo
tap rulesPlayButton
until scene ModeSelect 2
frames 1
print active harbor
print active forrest
print active dojo
tap localButton
until scene DifficultySelect 2
print scene
quit
)",
                         Args(data));
  EXPECT_EQ(first.AnswerTo("print active playButton"), "true") << first.out;
  EXPECT_EQ(first.AnswerTo("print active dojoButton"), "false") << "hidden as the menu opens";
  EXPECT_EQ(first.AnswerTo("print active rulesPopUp"), "true") << "the rules pop-up on the first Play";
  // Printed while the pop-up is still open: the key is set when it appears, not when its pages are
  // finished.
  EXPECT_EQ(first.AnswerTo("print key ShownRules"), "1");
  EXPECT_EQ(first.AnswerTo("print active rulesPageTwo"), "true");
  // Which backdrop shows is left open; the sum only demands a single one, as in false, true, false
  // giving 1.
  int backdrops = 0;
  for (const char* backdrop : {"harbor", "forrest", "dojo"}) {
    backdrops += first.AnswerTo(std::string("print active ") + backdrop) == "true";
  }
  EXPECT_EQ(backdrops, 1) << first.out;
  EXPECT_TRUE(ReachedOrAskedFor(first, "DifficultySelect")) << first.out;
  ExpectOnlyMissingSceneErrors(first, {"DifficultySelect"});

  // A second run of the game goes straight on.
  auto second = RunScript(R"(scene 1
frames 1
tap playButton
print active rulesPopUp
until scene ModeSelect 2
print scene
quit
)",
                          Args(data));
  EXPECT_EQ(second.exitCode, 0) << second.out;
  // `scene 1` opens the main menu by its number, the one `print scene` shows in "MainMenu 1". The
  // two lines are the pop-up's state and the scene reached by the same tap on Play.
  EXPECT_EQ(second.lines, (std::vector<std::string>{"false", "ModeSelect 2"}));
}

// The first run quits with the pop-up open and no rules button tapped, so the second depends on
// the key having been saved by then.
TEST(MenusScreenFlow, APopUpClosedByQuittingIsNotShownAgain) {
  TempDir data;
  auto first = RunScript("scene MainMenu\nframes 1\ntap playButton\nprint active rulesPopUp\nquit\n", Args(data));
  EXPECT_EQ(first.exitCode, 0) << first.out;
  EXPECT_EQ(first.lines, std::vector<std::string>{"true"});
  auto second =
      RunScript("scene MainMenu\nframes 1\ntap playButton\nprint active rulesPopUp\nuntil scene ModeSelect 2\nquit\n",
                Args(data));
  EXPECT_EQ(second.exitCode, 0) << second.out;
  EXPECT_EQ(second.lines, std::vector<std::string>{"false"});
}

// Leaves the resume panel open for a test to append its yes or no; the closing newline keeps the
// appended command on a line of its own. All values are non-zero, so a 0 printed later can only
// come from clearing.
const char* kStoredRun = R"(key resumeMatch 1
key resumeWins 2
key resumeP1Character 3
key resumeDifficulty 2
key resumeP1Health 2
key resumeP2Health 1
scene ModeSelect
frames 1
tap localButton
print active resumeMatchPanel
)";

TEST(MenusScreenFlow, ResumeYesRestoresTheRunAndLoadsTheArena) {
  TempDir data;
  auto r = RunScript(std::string(kStoredRun) + R"(tap yesButton
until scene Arena 2
print scene
print field GameManager wins
print field GameManager selectedMai
print field GameManager medium
print key resumeMatch
quit
)",
                     Args(data));
  EXPECT_EQ(r.AnswerTo("print active resumeMatchPanel"), "true") << r.out;
  EXPECT_TRUE(ReachedOrAskedFor(r, "Arena")) << r.out;
  ExpectOnlyMissingSceneErrors(r, {"Arena"});
  const std::vector<std::string> tail(r.lines.end() - 4, r.lines.end());
  // In the order printed: resumeWins 2 comes back as wins, resumeP1Character 3 as selectedMai,
  // resumeDifficulty 2 as medium, and resumeMatch is still 1, so accepting does not use up the
  // stored run.
  EXPECT_EQ(tail, (std::vector<std::string>{"2", "true", "true", "1"})) << r.out;
}

TEST(MenusScreenFlow, ResumeNoClearsTheFourKeysAndGoesToDifficultySelect) {
  TempDir data;
  auto r = RunScript(std::string(kStoredRun) + R"(tap noButton
until scene DifficultySelect 2
print scene
print key resumeMatch
print key resumeWins
print key resumeP1Health
print key resumeP2Health
print key resumeDifficulty
print key resumeP1Character
quit
)",
                     Args(data));
  EXPECT_TRUE(ReachedOrAskedFor(r, "DifficultySelect")) << r.out;
  ExpectOnlyMissingSceneErrors(r, {"DifficultySelect"});
  // Stops here on short output, since stepping back six lines needs at least six. Counting from
  // the end skips the lines before them, which differ with whether DifficultySelect exists.
  ASSERT_GE(r.lines.size(), 6u) << r.out;
  const std::vector<std::string> tail(r.lines.end() - 6, r.lines.end());
  // The zeros are resumeMatch, resumeWins and both healths; difficulty 2 and character 3 outlive
  // the refusal. An absent key would print "missing", so the cleared ones are stored as 0.
  EXPECT_EQ(tail, (std::vector<std::string>{"0", "0", "0", "0", "2", "3"})) << r.out;
}

TEST(MenusScreenFlow, CreditsAndContactAndBackClearTheRun) {
  TempDir data;
  auto r = RunScript(R"(scene MoreMenu
frames 1
tap creditsButton
until scene Credits 2
set GameManager hard true
set GameManager bossFight true
set GameManager wins 2
tap backButton
until scene MoreMenu 2
print field GameManager hard
print field GameManager bossFight
print field GameManager wins
tap creditsButton
until scene Credits 2
tap contactButton
until scene Contact 2
frames 1
tap mailButton
tap twitterButton
tap instaButton
frames 30
print scene
set GameManager chaos true
set GameManager wins 7
tap backButton
until scene MoreMenu 2
print field GameManager chaos
print field GameManager wins
quit
)",
                     Args(data));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // The first three values follow Back from Credits, the last two Back from Contact, where wins
  // had been set to 7. "Contact 13" between them shows that the three link buttons leave the scene
  // as it was.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"false", "false", "0", "Contact 13", "false", "0"})) << r.out;
}

TEST(MenusScreenFlow, TheRulesPagesInOrderAndBackToTheMainMenuThroughDojoOrRules) {
  TempDir data;
  std::string script =
      "scene MoreMenu\nframes 1\ntap dojoButton\nuntil scene DojoOrRules 2\ntap rulesButton\n"
      "until scene Rules 2\nframes 1\n";
  // Pages 1 to 6 go on by their own numbered button, page 7 by doneButton. Each page prints two
  // states, which makes the 14 "true" lines expected below.
  for (int page = 1; page <= 7; ++page) {
    script += "print active textPage0" + std::to_string(page) + "\n";
    script += "print active charPage0" + std::to_string(page) + "\n";
    script += page < 7 ? "tap nextButton0" + std::to_string(page) + "\n" : "tap doneButton\n";
  }
  script += "until scene MainMenu 2\nprint scene\nquit\n";
  auto r = RunScript(script, Args(data));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  std::vector<std::string> want(14, "true");
  want.push_back("MainMenu 1");
  EXPECT_EQ(r.lines, want) << r.out;
}

TEST(MenusScreenFlow, DojoOrRulesLeadsToTheDojo) {
  TempDir data;
  auto r =
      RunScript("scene DojoOrRules\nframes 1\ntap dojoButton\nuntil scene Dojo 2\nprint scene\nquit\n", Args(data));
  EXPECT_TRUE(ReachedOrAskedFor(r, "Dojo")) << r.out;
  ExpectOnlyMissingSceneErrors(r, {"Dojo"});
}

TEST(MenusScreenFlow, QuittingFromTheMoreMenuSavesAndStopsReading) {
  TempDir data;
  // There is no `quit` here: exitButton must end the run, and `print scene` is the bait that would
  // leave a line if reading went on. Tapping Play beforehand sets ShownRules, the key the next run
  // looks for to prove the save.
  auto r = RunScript(R"(scene MainMenu
frames 1
tap playButton
scene MoreMenu
frames 1
tap exitButton
wait 1
print scene
)",
                     Args(data));
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_TRUE(r.lines.empty()) << "the driver read on after the game quit:\n" << r.out;
  auto again = RunScript("print key ShownRules\nquit\n", Args(data));
  EXPECT_EQ(again.lines, std::vector<std::string>{"1"});
}

}  // namespace
