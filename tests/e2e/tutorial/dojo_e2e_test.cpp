// The tutorial played through the headless driver on a fresh data folder:
// by hand through the lessons, by the bot through sparring and the whole
// dojo, and left early through the pause menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/script_runner.h"

namespace {

using testing_support::RunScript;
using testing_support::TempDir;

// A script and the lines its prints must produce, in order.
class Script {
 public:
  Script& Do(const std::string& line) {
    text_ += line + "\n";
    return *this;
  }
  Script& Expect(const std::string& what, const std::string& want) {
    text_ += "print " + what + "\n";
    expected_.push_back(want);
    return *this;
  }
  // A print whose line must repeat the one before it, whatever that was.
  Script& ExpectUnchanged(const std::string& what) { return Expect(what, kSameAsBefore); }
  // A print whose line is not checked (a reading for the next one).
  Script& Read(const std::string& what) { return Expect(what, kAny); }
  Script& Master(const std::string& field, const std::string& want) {
    return Expect("field TutorialMaster " + field, want);
  }
  Script& Until(const std::string& field, const std::string& value, int seconds = 15) {
    return Do("until field TutorialMaster " + field + " " + value + " " + std::to_string(seconds));
  }
  // Waits for the lesson's command, answers it and waits for the praise.
  Script& Pass(const std::string& command, const std::string& toggle, const std::string& objective) {
    Until(command, "true").Do("tap " + toggle).Until("sayGood", "true");
    return Master(objective, "true");
  }

  void Run(const TempDir& data) const {
    auto r = RunScript(text_ + "quit\n", {"--data", data.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> want = expected_;
    for (std::size_t i = 0; i < want.size() && i < r.lines.size(); ++i) {
      if (want[i] == kAny) want[i] = r.lines[i];
      if (want[i] == kSameAsBefore && i > 0) want[i] = r.lines[i - 1];
    }
    EXPECT_EQ(r.lines, want) << "script:\n" << text_ << "\noutput:\n" << r.out;
  }

 private:
  static constexpr const char* kSameAsBefore = "<the line before>";
  static constexpr const char* kAny = "<any line>";
  std::string text_;
  std::vector<std::string> expected_;
};

TEST(DojoByHand, LessonsInOrderThenSparringUnlocksTheDummyOnTheNextVisit) {
  TempDir data;
  Script s;
  s.Do("scene Dojo").Do("frames 1");
  s.Expect("active attackBar", "true").Expect("active tauntBar", "false").Master("commandHigh", "true");

  // A new player who touches nothing attacks mid: scolded, and the same command again.
  s.Until("sayBaka", "true").Master("tutorialObjectiveOneCompleted", "false");
  s.Until("commandHigh", "true");
  // The third lesson's answer does not count before its turn.
  s.Do("tap lowAttackToggle").Until("sayBaka", "true");
  s.Master("tutorialObjectiveOneCompleted", "false").Master("tutorialObjectiveThreeCompleted", "false");
  s.Pass("commandHigh", "highAttackToggle", "tutorialObjectiveOneCompleted");
  s.Master("tutorialObjectiveTwoCompleted", "false");
  s.Pass("commandMid", "midAttackToggle", "tutorialObjectiveTwoCompleted");
  s.Pass("commandLow", "lowAttackToggle", "tutorialObjectiveThreeCompleted");
  s.Do("frames 1").Expect("active attackBar", "false").Expect("active tauntBar", "true");

  s.Pass("commandHigh", "highTauntToggle", "tutorialObjectiveFourCompleted");
  // Still taunting high in the fifth lesson: scolded, the fifth command again.
  s.Until("commandMid", "true").Until("sayBaka", "true").Master("tutorialObjectiveFiveCompleted", "false");
  s.Expect("active tauntBar", "true").Expect("active attackBar", "false");
  s.Pass("commandMid", "midTauntToggle", "tutorialObjectiveFiveCompleted");
  s.Pass("commandLow", "lowTauntToggle", "tutorialObjectiveSixCompleted");
  s.Do("frames 1").Expect("active attackBar", "true").Expect("active tauntBar", "true");
  s.Until("saySpar", "true").Master("PlayerTwoCurrentHealth", "3").Expect("key tutorialCompleted", "missing");

  // Sparring, played by the bot: three hits on a dummy of three points.
  s.Do("bot on");
  for (int left : {2, 1}) {
    s.Until("PlayerTwoCurrentHealth", std::to_string(left), 30);
    s.Master("tutorialComplete", "false").Master("PlayerOneCurrentHealth", "3");
    s.Expect("key tutorialCompleted", "missing");
  }
  s.Until("PlayerTwoCurrentHealth", "0", 30);
  s.Master("tutorialComplete", "true").Master("PlayerOneCurrentHealth", "3");
  s.Expect("key tutorialCompleted", "1");  // at once, with the last hit
  s.Expect("field GameManager dummyUnlocked", "false").Expect("key dummyUnlocked", "missing");

  // The master's closing leaves for the main menu; the Dummy is earned on the next visit.
  s.Do("until scene MainMenu 15").Expect("field GameManager tutorialCompleted", "true");
  s.Expect("key dummyUnlocked", "missing");
  s.Do("bot off").Do("scene PlayerSelect").Do("frames 1").Expect("active dummyButton", "false");
  s.Do("scene Dojo").Do("frames 1");
  s.Expect("field GameManager dummyUnlocked", "true").Expect("key dummyUnlocked", "1");
  s.Do("scene PlayerSelect").Do("frames 1").Expect("active dummyButton", "true");
  s.Run(data);

  // A later run of the game keeps all of it.
  Script later;
  later.Do("scene PlayerSelect").Do("frames 1").Expect("active dummyButton", "true");
  later.Expect("key tutorialCompleted", "1").Expect("key dummyUnlocked", "1");
  later.Run(data);
}

TEST(DojoByHand, AGameStartedAfterTheTutorialUnlocksTheDummyAtTheFirstVisit) {
  TempDir data;
  Script finish;
  finish.Do("bot on").Do("scene Dojo").Until("tutorialComplete", "true", 150);
  finish.Expect("key tutorialCompleted", "1").Expect("key dummyUnlocked", "missing");
  finish.Run(data);  // quits before the closing: the next run starts from the stored key

  Script next;
  next.Do("scene PlayerSelect").Do("frames 1").Expect("active dummyButton", "false");
  next.Do("scene Dojo").Do("frames 1").Expect("key dummyUnlocked", "1");
  next.Do("scene PlayerSelect").Do("frames 1").Expect("active dummyButton", "true");
  next.Run(data);
}

TEST(DojoPauseMenu, LeavingStoresNothingAndDoesNotCompleteTheTutorial) {
  TempDir data;
  Script s;
  s.Do("bot on").Do("scene Dojo").Until("PlayerTwoCurrentHealth", "1", 120);
  // Paused in the last round: the clock stands still behind the pause screen.
  s.Until("timer03", "true").Do("tap pauseButton").Expect("active pauseScreen", "true");
  s.Read("field TutorialMaster countdown").Do("wait 5").ExpectUnchanged("field TutorialMaster countdown");
  s.Master("timer03", "true");
  s.Expect("active attackBar", "true");  // the lesson's controls show again behind it
  s.Do("tap exitButton").Do("until scene MainMenu 5");
  s.Expect("field GameManager tutorialCompleted", "false");
  s.Expect("key tutorialCompleted", "missing").Expect("key dummyUnlocked", "missing");
  s.Do("bot off").Do("scene Dojo").Do("frames 1");
  s.Master("tutorialObjectiveOneCompleted", "false").Master("PlayerTwoCurrentHealth", "3");
  s.Expect("field GameManager dummyUnlocked", "false").Expect("key dummyUnlocked", "missing");
  s.Run(data);
}

TEST(DojoBot, PlaysTheWholeTutorialInTheTimeANewPlayerWouldAccept) {
  // Sampled every half second of game time until the main menu shows.
  constexpr int kSamples = 300;
  constexpr float kStep = 0.5f;
  std::string script = "bot on\nscene Dojo\n";
  for (int i = 0; i < kSamples; ++i) script += "wait 0.5\nprint scene\n";
  TempDir data;
  auto r = RunScript(script + "print key tutorialCompleted\nquit\n", {"--data", data.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  ASSERT_EQ(r.lines.size(), static_cast<std::size_t>(kSamples + 1)) << r.out;
  int first = -1;
  for (int i = 0; i < kSamples && first < 0; ++i) {
    if (r.lines[static_cast<std::size_t>(i)] == "MainMenu 1") first = i;
  }
  ASSERT_GE(first, 0) << "the tutorial did not end within " << kSamples * kStep << " s";
  const float seconds = (first + 1) * kStep;
  RecordProperty("tutorial_seconds", std::to_string(seconds));
  std::printf("the bot finished the tutorial in %.1f s of game time\n", seconds);
  // Six lessons and three hits, each round a six-second countdown and the
  // master's words: two minutes is what a new player would sit through.
  EXPECT_LE(seconds, 120.0f);
  EXPECT_EQ(r.lines.back(), "1");
}

}  // namespace
