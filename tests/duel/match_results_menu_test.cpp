// The result screen: its three states, the resume keys, the readouts, the
// rewards of a completed run and the three ways out.
#include "duel/match_results_menu.h"

#include <gtest/gtest.h>

#include "duel/unlock_pop_up.h"
#include "duel_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"

namespace {

class ResultsTest : public duel_testing::DuelTest {
 protected:
  // Opens the screen after a match at difficulty code `d` (0: none).
  void Open(int d, bool win, int wins) {
    // The managers come first and the result is written before the load, so the screen already
    // finds difficulty, win flag and win count on its first frame.
    PlaceManagers();
    core::SetDifficultyFromCode(GM(), d);
    GM().win = win;
    GM().wins = wins;
    // Nonzero leftovers make a cleared key distinguishable from an untouched one: resumeP1Health
    // reads 0 after a result with a difficulty, but still 2 when there is none.
    settings.SetInt("resumeP2Character", 3);
    settings.SetInt("resumeP1Health", 2);
    settings.SetInt("resumeP2Health", 1);
    Load("MatchResults");
    Frames(1);
  }
  // The name has to belong to an object that carries a TextLabel, because neither lookup is
  // checked here.
  std::string Text(const char* name) { return E().Find(name, true)->GetComponent<platform::TextLabel>()->text; }
  void Tap(const char* name) {
    auto* o = E().Find(name);
    // A fatal assertion ends only this helper: the failure is recorded and the calling test
    // carries on with its own checks.
    ASSERT_NE(o, nullptr) << name;
    ASSERT_TRUE(o->GetComponent<platform::Button>()->Press()) << name;
  }
};

TEST_F(ResultsTest, TheStateFollowsTheResultAndTheRun) {
  struct Case {
    int difficulty;
    bool win;
    int wins;
    bool next, retry, winText, loseText;
    // resumeMatch is 1 exactly in the rows that offer the next match; a lost match or a completed
    // run stores 0 in both keys.
    int resumeMatch, resumeWins;
    const char* difficultyText;
    const char* winsText;
  };
  // Codes 1 to 3 end after three wins, so {3, true, 3} shows the win text with neither Next nor
  // Retry. Code 4 has no such end: {4, true, 25} still offers Next, and its count is shown without
  // " / 3".
  const Case cases[] = {
      {1, true, 1, true, false, true, false, 1, 1, "1ST DAN", " 1 / 3"},
      {2, true, 2, true, false, true, false, 1, 2, "5TH DAN", " 2 / 3"},
      {3, true, 3, false, false, true, false, 0, 0, "10TH DAN", " 3 / 3"},
      {1, false, 1, false, true, false, true, 0, 0, "1ST DAN", " 1 / 3"},
      {4, true, 25, true, false, true, false, 1, 25, "SHIKATSU", " 25"},
      {4, false, 0, false, true, false, true, 0, 0, "SHIKATSU", " 0"},
  };
  for (const auto& c : cases) {
    // Packs the row into one number for the failure message: {3, true, 3} gives 300 + 6 + 1 = 307.
    SCOPED_TRACE(c.difficulty * 100 + c.wins * 2 + c.win);
    Open(c.difficulty, c.win, c.wins);
    Frames(1);  // the record names the difficulty every frame
    EXPECT_EQ(Shown("nextButton"), c.next);
    EXPECT_EQ(Shown("retryButton"), c.retry);
    EXPECT_EQ(Shown("winText"), c.winText);
    EXPECT_EQ(Shown("loseText"), c.loseText);
    EXPECT_TRUE(Shown("exitButton"));
    EXPECT_EQ(settings.GetInt("resumeP2Character"), 0);
    EXPECT_EQ(settings.GetInt("resumeMatch"), c.resumeMatch);
    EXPECT_EQ(settings.GetInt("resumeWins"), c.resumeWins);
    EXPECT_EQ(settings.GetInt("resumeP1Health"), 0);
    EXPECT_EQ(settings.GetInt("resumeP2Health"), 0);
    EXPECT_EQ(Text("winsText"), c.winsText);
    // Showing the result does not touch the count; it is the Retry and Exit buttons that set it to
    // 0.
    EXPECT_EQ(GM().wins, c.wins);
  }
}

// The win flag alone is not enough: without a difficulty the screen shows neither a result text
// nor a button to go on, and leaves the resume keys as they were.
TEST_F(ResultsTest, AWonMatchWithNoDifficultyLeavesOnlyTheExit) {
  Open(0, true, 1);
  for (const char* o : {"nextButton", "retryButton", "winText", "loseText"}) EXPECT_FALSE(Shown(o)) << o;
  EXPECT_TRUE(Shown("exitButton"));
  EXPECT_EQ(Text("winsText"), "");
  EXPECT_EQ(Text("difficultyText"), "");
  EXPECT_EQ(settings.GetInt("resumeMatch"), 0);  // nothing written
  EXPECT_EQ(settings.GetInt("resumeP1Health"), 2);
}

// A reward needs the win flag and a count of 3 together: {true, 2} and {false, 3} give nothing.
// The settings carry over from one load to the next, but each row has its own pair of keys, so an
// earlier reward cannot stand in for a later one.
TEST_F(ResultsTest, CompletingARunUnlocksTheNextRankAndFighterOnce) {
  struct Case {
    int difficulty;
    const char* rank;
    const char* fighter;
  };
  const Case cases[] = {{1, "fifthDanUnlocked", "ibaraUnlocked"},
                        {2, "tenthDanUnlocked", "maiUnlocked"},
                        {3, "lifeOrDeathUnlocked", "nagatomoUnlocked"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.difficulty);
    // Two won matches are not a completed run.
    Open(c.difficulty, true, 2);
    EXPECT_FALSE(Shown("unlockCharacter") || Shown("unlockDifficulty"));
    // HasKey tells a key that was never written from one that was stored as 0.
    EXPECT_FALSE(settings.HasKey(c.rank));
    Open(c.difficulty, false, 3);
    EXPECT_FALSE(Shown("unlockCharacter") || Shown("unlockDifficulty"));

    Open(c.difficulty, true, 3);
    EXPECT_TRUE(Shown("unlockCharacter") && Shown("unlockDifficulty"));
    EXPECT_EQ(settings.GetInt(c.rank), 1);
    EXPECT_EQ(settings.GetInt(c.fighter), 1);
    // The reward is also heard, as one of cues 19 to 21, the range that SFXSwordSwoosh plays from
    // in the fighter tests.
    EXPECT_TRUE(duel_testing::AnyIn(SeenCues(), 19, 21));
    // Again: the reward is already there, nothing shows.
    Open(c.difficulty, true, 3);
    EXPECT_FALSE(Shown("unlockCharacter") || Shown("unlockDifficulty"));
  }
  // Read after all three rows, so the earlier unlocks must also have lasted through the later
  // scene loads.
  EXPECT_TRUE(GM().fifthDanUnlocked && GM().tenthDanUnlocked && GM().lifeOrDeathUnlocked);
  EXPECT_TRUE(GM().ibaraUnlocked && GM().maiUnlocked && GM().nagatomoUnlocked);
  // "SHIKATSU" unlocks nothing, however long the streak.
  Open(4, true, 30);
  EXPECT_FALSE(Shown("unlockCharacter") || Shown("unlockDifficulty"));
}

TEST_F(ResultsTest, TheButtonsLeaveAfterTheTransition) {
  struct Case {
    int difficulty;
    bool win;
    int wins;
    const char* button;
    const char* scene;
    int winsAfter;
    bool ambienceStops;
    bool runCleared;
  };
  // Next keeps the count and the difficulty, Retry zeroes the count, and Exit zeroes it and clears
  // the difficulty too. The same Retry button leads a lost match at code 4 to the leaderboard
  // instead of the arena.
  const Case cases[] = {
      {1, true, 2, "nextButton", "Arena", 2, false, false},
      {4, true, 6, "nextButton", "Arena", 6, false, false},
      {2, false, 1, "retryButton", "Arena", 0, false, false},
      {4, false, 6, "retryButton", "ShikatsuLeaderboard", 0, false, false},
      {3, true, 3, "exitButton", "MainMenu", 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button + std::to_string(c.difficulty));
    Open(c.difficulty, c.win, c.wins);
    // Raised after the load so that the effect of the tap can be seen: the flag is still true
    // after Next and false after Retry or Exit.
    GM().bossFight = true;
    auto* audio = core::AudioManager::instance.get(E());
    audio->murmer01->Play();
    audio->winCrowd03->Play();
    audio->forestAmbience02->Play();
    Tap(c.button);
    EXPECT_FALSE(audio->murmer01->isPlaying() || audio->winCrowd03->isPlaying());
    EXPECT_EQ(audio->forestAmbience02->isPlaying(), !c.ambienceStops);
    EXPECT_EQ(GM().wins, c.winsAfter);
    EXPECT_EQ(GM().bossFight, std::string(c.button) == "nextButton");
    EXPECT_EQ(core::DifficultyCode(GM()) == 0, c.runCleared);
    for (const char* o : {"unlockCharacter", "unlockDifficulty", "nextButton", "retryButton", "exitButton",
                          "difficultyReadout", "winLoseReadout"}) {
      EXPECT_FALSE(Shown(o)) << o;
    }
    EXPECT_TRUE(Shown("screenSwipe"));
    // The scene must not change early: 0.45 s after the tap the results are still current, and by
    // about 0.55 s the target has been asked for.
    Run(0.45f);
    EXPECT_EQ(E().CurrentSceneName(), "MatchResults");
    // The target loads, or is asked for while its screen is still to come.
    Run(0.1f);
    bool asked = E().CurrentSceneName() == c.scene;
    for (const auto& e : TakeErrors()) asked = asked || e == std::string("no scene named ") + c.scene;
    EXPECT_TRUE(asked);
    GM().bossFight = false;
  }
}

}  // namespace
