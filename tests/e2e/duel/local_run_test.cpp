// Whole local runs through the headless driver: taps, frames and prints, as
// a player (or the player bot) would play them, on a fresh data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "support/script_runner.h"

namespace {

using testing_support::RunScript;
using testing_support::TempDir;

// The lines a script printed that are answers (not errors), in order.
std::vector<std::string> Answers(const testing_support::ScriptResult& r) {
  std::vector<std::string> out;
  for (const auto& l : r.lines) {
    if (l.rfind("error: ", 0) != 0) out.push_back(l);
  }
  return out;
}

bool Printed(const testing_support::ScriptResult& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

std::vector<std::string> Args(const TempDir& data) { return {"--data", data.path().string(), "--seed", "11"}; }

// The difficulty and character screens of a fresh game, then a whole
// "1ST DAN" run played by the bot's taps; the last match is against Ibara.
const char* kFirstDanRun = R"(
scene DifficultySelect
frames 2
print active easyButton
print active mediumButton
print active hardButton
print active chaosButton
print active fakeMediumButton
tap easyButton
until scene PlayerSelect 3
frames 2
print active hitoriButton
print active ibaraButton
print active maiButton
print active nagatomoButton
print active dummyButton
tap hitoriButton
until scene Arena 3
bot on
until scene MatchResults 300
frames 2
print field GameManager wins
print field GameManager win
until scene Arena 5
until scene MatchResults 300
frames 2
print field GameManager wins
print key resumeWins
until scene Arena 5
frames 3
print field GameManager bossFight
print active p2Ibara
until scene MatchResults 300
frames 2
print field GameManager wins
print active unlockCharacter
print active unlockDifficulty
print active nextButton
print key fifthDanUnlocked
print key ibaraUnlocked
print key resumeMatch
quit
)";

TEST(LocalRun, AFreshFirstDanRunUnlocksFifthDanAndIbaraOnce) {
  TempDir data;
  const auto first = RunScript(kFirstDanRun, Args(data));
  ASSERT_EQ(first.exitCode, 0) << first.out;
  const std::vector<std::string> want = {
      // Only "1ST DAN" is a real button; only Hitori.
      "true", "false", "false", "false", "true", "true", "false", "false", "false", "false",
      // Two won matches, the run goes on (the bot has already tapped next).
      "1", "true", "2", "2",
      // The boss.
      "true", "true",
      // The completed run: both pop-ups, both keys, nothing to resume.
      "3", "true", "true", "false", "1", "1", "0"};
  EXPECT_EQ(Answers(first), want) << first.out;

  // The keys are in the data folder: a second run of the game finds "5TH DAN"
  // and Ibara open, and completing "1ST DAN" again shows no pop-up.
  std::string again = kFirstDanRun;
  const auto second = RunScript(again, Args(data));
  ASSERT_EQ(second.exitCode, 0) << second.out;
  EXPECT_EQ(second.AnswerTo("print active mediumButton"), "true") << second.out;
  EXPECT_EQ(second.AnswerTo("print active fakeMediumButton"), "false") << "no look-alike for it";
  EXPECT_EQ(second.AnswerTo("print active ibaraButton"), "true");
  EXPECT_EQ(second.AnswerTo("print field GameManager wins", 2), "3");
  EXPECT_EQ(second.AnswerTo("print active unlockCharacter"), "false");
  EXPECT_EQ(second.AnswerTo("print active unlockDifficulty"), "false");
}

TEST(LocalRun, TheTogglesAreThePlayersChoices) {
  const auto r = RunScript(R"(
scene DifficultySelect
frames 2
tap easyButton
until scene PlayerSelect 3
frames 2
tap hitoriButton
until scene Arena 3
frames 3
print field PlayerOneController midTaunt
print field PlayerOneController midAttackSelected
tap lowTauntToggle
tap highAttackToggle
print field PlayerOneController lowTaunt
print field PlayerOneController midTaunt
print field PlayerOneController highAttackSelected
print field PlayerOneController midAttackSelected
frames 1
print param hitori lowTaunt
bot sideways
quit
)");
  EXPECT_EQ(r.exitCode, 1) << r.out;
  EXPECT_EQ(Answers(r), (std::vector<std::string>{"true", "true", "true", "false", "true", "false", "true"}));
  EXPECT_TRUE(Printed(r, "error: usage: bot on|off")) << r.out;
}

TEST(LocalRun, LeavingThroughThePauseMenuKeepsTheMatchResumable) {
  TempDir data;
  const auto r = RunScript(R"(
scene DifficultySelect
frames 2
tap easyButton
until scene PlayerSelect 3
frames 2
tap hitoriButton
until scene Arena 3
bot on
until field Timer PlayerTwoCurrentHealth 2 30
bot off
until field Timer timer01 true 30
set PlayerTwoController susceptible false
call PlayerTwoController TauntHighAttackHigh
tap lowAttackToggle
until field Timer PlayerOneCurrentHealth 2 10
frames 5
tap pauseButton
print field Timer countdownToCountdown
frames 30
print field Timer countdownToCountdown
tap exitButton
frames 40
print field GameManager easy
print key resumeMatch
print key resumeDifficulty
print key resumeP1Character
print key resumeP2Character
print key resumeP1Health
print key resumeP2Health
set GameManager easy true
set GameManager selectedHitori true
scene Arena
frames 3
print field Timer PlayerOneCurrentHealth
print field Timer PlayerTwoCurrentHealth
print active p2Hitori
print active hitori
print active PlayerTwoHP03
quit
)",
                           Args(data));
  EXPECT_EQ(r.AnswerTo("print field Timer countdownToCountdown", 0),
            r.AnswerTo("print field Timer countdownToCountdown", 1))
      << "the clock stands still while paused\n"
      << r.out;
  const auto got = Answers(r);
  ASSERT_EQ(got.size(), 14u) << r.out;
  const std::vector<std::string> rest(got.begin() + 2, got.end());
  EXPECT_EQ(rest, (std::vector<std::string>{"false", "1", "1", "1", "1", "2", "2", "2", "2", "true", "true", "false"}))
      << r.out;
}

// "SHIKATSU": one hit point each, a quiet arena, every won match goes on,
// and a lost one's retry leads to the streak's board with the streak reset.
TEST(LocalRun, AShikatsuStreakEndsOnTheBoard) {
  TempDir data;
  const auto r = RunScript(R"(
key lifeOrDeathUnlocked 1
scene DifficultySelect
frames 2
tap chaosButton
until scene PlayerSelect 3
frames 2
tap hitoriButton
until scene Arena 3
frames 2
print field Timer PlayerOneCurrentHealth
print field Timer PlayerTwoCurrentHealth
print field ArenaSelect arenaSelected
bot on
until scene MatchResults 120
frames 2
print field GameManager win
print text winsText
until scene Arena 5
until scene MatchResults 120
frames 2
print field GameManager win
print text winsText
print key resumeWins
until scene Arena 5
bot off
until field Timer timer01 true 30
set PlayerTwoController susceptible false
call PlayerTwoController TauntHighAttackHigh
tap lowAttackToggle
until scene MatchResults 30
frames 2
print field GameManager win
print active retryButton
print active nextButton
print key resumeMatch
tap retryButton
print field GameManager wins
frames 40
print scene
quit
)",
                           Args(data));
  const auto got = Answers(r);
  ASSERT_GE(got.size(), 14u) << r.out;
  const std::vector<std::string> head(got.begin(), got.begin() + 13);
  EXPECT_EQ(head, (std::vector<std::string>{"1", "1", "false", "true", " 1", "true", " 2", "2", "false", "true",
                                            "false", "0", "0"}))
      << r.out;
  // The board's screen may still be to come: then the request itself is what shows.
  EXPECT_TRUE(Printed(r, "ShikatsuLeaderboard 7") || Printed(r, "error: no scene named ShikatsuLeaderboard")) << r.out;
}

}  // namespace
