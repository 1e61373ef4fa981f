// The mode-select interstitial through the shipped test-ad service.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

using menus_e2e::ExpectOnlyMissingSceneErrors;
using menus_e2e::HasLine;
using menus_e2e::HasLineContaining;
using menus_e2e::kNoBackend;
using menus_e2e::LogAfter;
using menus_e2e::ReachedOrAskedFor;
using testing_support::RunScript;
using testing_support::TempDir;

// Each test passes its own TempDir, so nothing saved by one run can reach another.
std::vector<std::string> Args(const TempDir& dir) { return {"--data", dir.path().string(), "--backend", kNoBackend}; }

// One script makes two entries in the same game session, because the second entry's behaviour
// depends on the adPlayed flag left by the first. The ad is left open for 3 seconds, then closed
// by a tap.
TEST(MenusAds, TheFirstOnlineEntryShowsTheAdWithTimeStandingStillAndTheSecondGoesStraightOn) {
  TempDir data;
  auto r = RunScript(R"(scene ModeSelect
frames 1
tap onlineButton
until active adInterstitial 3
frames 1
ads state
print active loadingScreen
wait 3
ads state
print scene
print log
tap adCloseButton
frames 1
ads state
print field GameManager adPlayed
print log
until scene OnlinePlayerSelect 2
print scene
scene ModeSelect
frames 1
tap onlineButton
frames 1
ads state
print log
until scene OnlinePlayerSelect 2
print scene
print log
quit
)",
                     Args(data));
  ExpectOnlyMissingSceneErrors(r, {"OnlinePlayerSelect"});
  const auto out = menus_e2e::WithoutErrors(r);
  // With error lines removed, the answers sit in script order: ads state, loadingScreen, ads state
  // after the wait, then the scene. The size check must come before the indexing below.
  ASSERT_GE(out.size(), 6u) << r.out;
  EXPECT_EQ(out[0], "showing 0.000") << r.out;
  EXPECT_EQ(out[1], "true");
  EXPECT_EQ(out[2], "showing 0.000");
  EXPECT_EQ(out[3], "ModeSelect 2");  // still there after 3 s: the swipe waits for the ad
  // The first log is printed straight after the scene answer, so these messages must appear before
  // the close button is tapped. Their order is not checked.
  const auto shown = LogAfter(r, "ModeSelect 2");
  for (const char* line : {"Ads initialization complete.", "AdsAdLoaded", "AdsShowStart"}) {
    EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << line << "\n" << r.out;
  }
  // Closed early: a skipped show counts as completed.
  EXPECT_TRUE(HasLine(r, "idle 1.000")) << r.out;
  EXPECT_TRUE(HasLine(r, "AdsShowComplete")) << r.out;
  // The script prints adPlayed immediately before the log, so the line ahead of AdsShowComplete is
  // its answer only while that message opens the second log. A new print between the two commands
  // would break this.
  auto it = std::find(r.lines.begin(), r.lines.end(), "AdsShowComplete");
  ASSERT_NE(it, r.lines.end());
  EXPECT_EQ(*(it - 1), "true") << "adPlayed after the show\n" << r.out;  // printed just before the log
  EXPECT_TRUE(ReachedOrAskedFor(r, "OnlinePlayerSelect")) << r.out;
  // The second entry: no load, no show.
  const std::size_t loads = std::count(r.lines.begin(), r.lines.end(), "AdsAdLoaded");
  // The script prints the log four times, so a count of 1 also relies on an entry not being
  // printed again by a later print log.
  EXPECT_EQ(loads, 1u) << r.out;
  // One idle answer follows the close and the other comes a frame after the second tap, where a
  // new ad would have answered "showing".
  EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "idle 1.000"), 2) << r.out;
}

TEST(MenusAds, AnAdThatIsNotClosedEndsByItself) {
  TempDir data;
  // No tap on adCloseButton here: only the 5.5 second wait can bring the state back to idle.
  auto r = RunScript(R"(scene ModeSelect
frames 1
tap onlineButton
until active adInterstitial 3
wait 5.5
ads state
print field GameManager adPlayed
print log
quit
)",
                     Args(data));
  // The swipe to the online flow has run meanwhile.
  ExpectOnlyMissingSceneErrors(r, {"OnlinePlayerSelect"});
  const auto out = menus_e2e::WithoutErrors(r);
  ASSERT_GE(out.size(), 2u) << r.out;
  EXPECT_EQ(out[0], "idle 1.000");
  EXPECT_EQ(out[1], "true");
  EXPECT_TRUE(HasLine(r, "AdsShowComplete")) << r.out;
}

TEST(MenusAds, AFailedLoadOrShowStillGoesOnToTheOnlineFlow) {
  struct Case {
    const char* mode;
    // Matched as part of a line, so the text may stop before the end of the message.
    const char* logged;
  };
  const Case cases[] = {{"no-fill", "Error showing Ad Unit Interstitial_Android: NO_FILL - "},
                        {"show-fails", "AdsShowFailure"}};
  for (const auto& c : cases) {
    // Created inside the loop so that the second case does not start from data the first one
    // saved.
    TempDir data;
    auto r = RunScript(std::string("ads ") + c.mode + R"(
scene ModeSelect
frames 1
tap onlineButton
until scene OnlinePlayerSelect 3
print scene
ads state
print field GameManager adPlayed
print log
quit
)",
                       Args(data));
    ExpectOnlyMissingSceneErrors(r, {"OnlinePlayerSelect"});
    EXPECT_TRUE(ReachedOrAskedFor(r, "OnlinePlayerSelect")) << c.mode << "\n" << r.out;
    EXPECT_TRUE(HasLineContaining(r, c.logged)) << c.mode << "\n" << r.out;
    EXPECT_EQ(r.AnswerTo("ads state"), "idle 1.000") << c.mode << "\n" << r.out;
    // The ad never played, so the next entry tries again.
    EXPECT_EQ(r.AnswerTo("print field GameManager adPlayed"), "false") << c.mode << "\n" << r.out;
  }
}

TEST(MenusAds, TheDriverRefusesAnUnknownMode) {
  auto r = RunScript("ads sometimes\nquit\n");
  // The bad command alone makes the exit code 1, even though the script still ends with quit.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(HasLine(r, "error: usage: ads normal|no-fill|show-fails|state")) << r.out;
}

}  // namespace
