// The headless driver end to end: duel-script plays rounds of the bare
// "DuelCore" arena and prints what is asked, line for line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/script_runner.h"

namespace {

using testing_support::RunScript;
using Lines = std::vector<std::string>;

// Plays one exchange and follows the clock through it. The lead-in shows 2.983 after one frame,
// which is 3 less 1/60. After the further 4.5 s the lead-in has used 3 s of the 4.517 s passed, so
// the round clock has lost 1.517 and reads 5.9 - 1.517 = 4.383, where the flag of stage 4 is up.
TEST(DuelScript, PlaysARoundAndReadsTheClockFlagsHealthAndResumeKeysBack) {
  const auto r = RunScript(R"(scene DuelCore
print scene
print field Timer countdown
frames 1
print field Timer timer00
print field Timer countdownToCountdown
# into the window of 4, after the opponent's own choice at 5
wait 4.5
print field Timer timer04
print field Timer countdown
call PlayerOneController SelectMidAttack
call PlayerTwoController SelectHighAttack
until field Timer resultCode01Done true 10
print field Timer timerGo
print field Timer PlayerTwoCurrentHealth
print field Timer PlayerOneCurrentHealth
print key resumeP2Health
print key resumeP1Health
print field PlayerOneController midAttack
print field PlayerTwoController highHit
frames 1
print param PlayerOne midAttack
print param PlayerTwo highHit
wait 1.5
print field PlayerOneController midAttack
print field Timer resultCode01Done
print field Timer timer00
print active PlayerTwoHP03
print active PlayerTwoHP02
print active PlayerOneHP03
print log
quit
)");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // One entry for each print, in script order, so adding or moving a print means changing this
  // list at the same place. The key of the first player is missing because only the fighter who
  // was hit had a health value stored.
  EXPECT_EQ(r.lines, (Lines{
                         "DuelCore -1",  // not in the ordered list
                         "5.900",       "true", "2.983", "true", "4.383",
                         "true",  // the strike signal stays up after the resolution
                         "2",     // mid beats high: the opponent is hit
                         "3",
                         "2",  // stored at once
                         "missing",     "true", "true",
                         "true",  // mirrored onto the animators
                         "true",
                         "false",  // the clips' reset cleared the exchange...
                         "false",  // ...and restarted the clock
                         "true",
                         "false",  // the opponent's third marker is gone
                         "true",        "true", ".",
                     }))
      << r.out;
}

TEST(DuelScript, AFatalHitEndsTheMatchAndStoresZero) {
  // The key has to be set before the scene is loaded, since the opponent's health is already 1 at
  // the first print. High beats low, so the single point goes and the health is 0.
  const auto r = RunScript(R"(key resumeP2Health 1
scene DuelCore
print field Timer PlayerTwoCurrentHealth
wait 4.5
call PlayerOneController SelectHighAttack
call PlayerTwoController SelectLowAttack
until field Timer resultCode01Done true 10
print field Timer PlayerTwoCurrentHealth
print key resumeP2Health
print field PlayerTwoController lowHitDie
print field PlayerTwoController lowDead
print field PlayerOneController highAttackWin
print field PlayerOneController highAttackWon
wait 3
print field PlayerTwoController lowHitDie
print field PlayerTwoController lowDead
print field PlayerOneController highAttackWin
print field PlayerOneController highAttackWon
print param PlayerTwo lowDead
)");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // The stored value is a real 0 and not a removed key, which would print as missing.
  EXPECT_EQ(r.lines, (Lines{"1", "0", "0", "true", "true", "true", "true",
                            // the clips clear the dying and finishing motions; dead and won stay
                            "false", "true", "false", "true", "true"}))
      << r.out;
}

TEST(DuelScript, ShikatsuStartsBothFightersAtOneHitPointUnlessTheKeysSayOtherwise) {
  // The arena is loaded again after each change, and the starting health is read from the new
  // load. The first load gives 3, the second 1 and 1 with chaos set, and the third 2 and 1,
  // because a key exists for the first player only. The chaos flag outlives these loads.
  const auto r = RunScript(R"(scene DuelCore
print field Timer PlayerOneCurrentHealth
set GameManager chaos true
scene DuelCore
print field Timer PlayerOneCurrentHealth
print field Timer PlayerTwoCurrentHealth
key resumeP1Health 2
scene DuelCore
print field Timer PlayerOneCurrentHealth
print field Timer PlayerTwoCurrentHealth
print field GameManager chaos
frames 1
print field GameManager selectedDifficulty
)");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines, (Lines{"3", "1", "1", "2", "1", "true", "SHIKATSU"})) << r.out;
}

TEST(DuelScript, AnErrorIsPrintedTheScriptGoesOnAndTheExitCodeIsOne) {
  // Eight lines are wrong in eight different ways, and each must give one error line. The clock
  // printed afterwards shows that the refused write and the refused scene left the loaded duel as
  // it was.
  const auto r = RunScript(R"(scene DuelCore
bogus command
call Timer Explode
call NoSuchType ResetTimer
print field Timer noSuchField
set Timer countdown soon
scene NoSuchScene
frames -1
key wins 1.2.3
print field Timer countdown
quit
print field Timer countdown
)");
  // The exit code remembers the errors even though the script reaches its quit.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.lines, (Lines{
                         "error: unknown command bogus", "error: unknown operation Explode of Timer",
                         "error: no active component NoSuchType", "error: no field noSuchField on Timer",
                         "error: cannot write soon to Timer.countdown", "error: no scene named NoSuchScene",
                         "error: usage: frames N [DT]", "error: not a number: 1.2.3",
                         "5.900",  // nothing stops at an error; quit ends the script
                     }))
      << r.out;
  EXPECT_EQ(RunScript("scene DuelCore\nframes 2\n").exitCode, 0) << "a clean script exits 0";
}

TEST(DuelScript, UntilTimesOutWithAnError) {
  // The limit of 1 s is shorter than the lead-in of about 3 s, so the strike signal cannot come up
  // in time. The print after the timeout shows that the script goes on.
  const auto r = RunScript("scene DuelCore\nuntil field Timer timerGo true 1\nprint field Timer timerGo\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.lines, (Lines{"error: timeout after 1.000 s waiting for field Timer timerGo true", "false"})) << r.out;
}

TEST(DuelScript, KeysAreStoredAndPrintedBack) {
  const auto r = RunScript(R"(print key wins
key wins 3
print key wins
key volume 0.5
print key volume
key wins -7
print key wins
print log
)");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // A key that was never stored prints as missing, a whole number prints as it is, and a fraction
  // gets three decimals, so 0.5 comes back as 0.500. The second write to wins replaces the first.
  EXPECT_EQ(r.lines, (Lines{"missing", "3", "0.500", "-7", "."})) << r.out;
}

TEST(DuelScript, SettingsPersistAcrossTwoRunsWithADataFolder) {
  // Both runs need the same folder, so it is created before the first and lives until the test
  // ends.
  testing_support::TempDir dir;
  const std::vector<std::string> args = {"--data", dir.path().string()};
  const auto first = RunScript(R"(print key resumeMatch
key wins 3
key volume 0.25
scene DuelCore
wait 4.5
call PlayerOneController SelectMidAttack
call PlayerTwoController SelectHighAttack
until field Timer resultCode01Done true 10
print key resumeP2Health
quit
)",
                               args);
  EXPECT_EQ(first.exitCode, 0) << first.out;
  EXPECT_EQ(first.lines, (Lines{"missing", "2"})) << first.out;
  // The settings must be on disk by the time the first run has returned.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.json"));

  const auto second = RunScript(R"(print key wins
print key volume
print key resumeMatch
print key resumeP2Health
scene DuelCore
print field Timer PlayerTwoCurrentHealth
print log
)",
                                args);
  EXPECT_EQ(second.exitCode, 0) << second.out;
  // The first three values come from the stored keys, with resumeMatch written by the duel itself
  // and not by the script. The opponent then starts the new duel with the 2 points left from the
  // first run.
  EXPECT_EQ(second.lines, (Lines{"3", "0.250", "1", "2", "2", "."})) << second.out;

  const auto fresh = RunScript("print key wins\n");
  EXPECT_EQ(fresh.lines, (Lines{"missing"})) << "without a data folder nothing is kept";
}

TEST(DuelScript, ADamagedSettingsFileIsReportedOnceAndTheGameStartsWithDefaults) {
  testing_support::TempDir dir;
  {
    // The inner block closes the stream, so the text has reached the file before the driver opens
    // it.
    std::ofstream out(dir.path() / "settings.json");
    // Both closing braces are left out, which makes the JSON invalid.
    out << "{\"ints\": {\"wins\": 3";
  }
  const auto r =
      RunScript("print log\nprint key wins\nscene DuelCore\nframes 10\nprint log\n", {"--data", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // An assertion and not an expectation, because the lines are indexed below. The four are the
  // report, the dot that ends the first log, the missing key and the dot of the empty second log.
  ASSERT_EQ(r.lines.size(), 4u) << r.out;
  const std::string file = (dir.path() / "settings.json").string();
  // Only the beginning and the end are compared, which leaves the detail in the brackets free to
  // change.
  EXPECT_TRUE(r.lines[0].starts_with("Stored settings file " + file + " is damaged (")) << r.lines[0];
  EXPECT_TRUE(r.lines[0].ends_with("and starting with defaults")) << r.lines[0];
  EXPECT_EQ(r.lines[1], ".");
  EXPECT_EQ(r.lines[2], "missing");
  EXPECT_EQ(r.lines[3], ".") << "reported once";
  // The unreadable file is kept under a new name.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "settings.json.damaged"));
}

}  // namespace

namespace {

// What a player hears and sees beyond the fields: sounds since the last ask,
// the pages opened, an object's rotation, and a reachability the game does
// not know.
TEST(DuelScript, TellsWhatWasHeardOpenedAndTurnedSinceTheLastAsk) {
  const auto r = RunScript(R"(scene MainMenu
frames 2
print sounds
print sounds
scene ModeSelect
frames 1
tap onlineButton
wait 8
print sounds
scene ModeSelect
frames 1
tap localButton
frames 10
print rotation screenSwipe
scene Contact
frames 1
call ContactMenu Email
call ContactMenu Twitter
print pages
print pages
reachability 7
scene ModeSelect
frames 1
print log
tap questButton
print log
print active buttonsPanel
reachability sometimes
quit
)");
  // The refused word in the last reachability command is what makes this 1, while the number 7 is
  // accepted.
  EXPECT_EQ(r.exitCode, 1) << r.out;
  // The second argument picks which use of the same command is meant, counting from 0.
  EXPECT_EQ(r.AnswerTo("print sounds", 0), "play - 1.000 mainMenuMusic\n.");
  EXPECT_EQ(r.AnswerTo("print sounds", 1), ".") << "each sound is told once";
  // The interstitial pauses the menu's music and plays it again.
  EXPECT_EQ(r.AnswerTo("print sounds", 2), "pause mainMenuMusic\nplay - 1.000 mainMenuMusic\nplay 19 0.833 sfx19\n.");
  const std::string turned = r.AnswerTo("print rotation screenSwipe");
  EXPECT_NE(turned, "0.000") << "the swipe turns by a drawn angle";
  // The angle is random, so the test asks only that it is not zero and is a whole number of
  // degrees.
  EXPECT_TRUE(turned.ends_with(".000")) << turned;
  EXPECT_EQ(r.AnswerTo("print pages", 0), "https://sword-duel.example/newsletter\nhttps://sword-duel.example/news\n.");
  EXPECT_EQ(r.AnswerTo("print pages", 1), ".");
  // No network check line and no login for a value outside the three.
  EXPECT_EQ(r.AnswerTo("print log", 1), ".");
  // The buttons are still shown after the tap.
  EXPECT_EQ(r.AnswerTo("print active buttonsPanel"), "true");
  EXPECT_EQ(r.AnswerTo("reachability sometimes"), "error: usage: reachability none|carrier|lan|N");
}

}  // namespace
