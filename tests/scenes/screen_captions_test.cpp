#include "scenes/screen_captions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/storage/stored_settings.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "support/game_test.h"
#include "tutorial/tutorial_master.h"
#include "tutorial/tutorial_player_one.h"

namespace {

class ScreenCaptions : public testing_support::GameTest {
 protected:
  std::string Text(const char* object) {
    auto* o = E().Find(object, true);
    if (!o) return "missing " + std::string(object);
    return o->GetComponent<platform::TextLabel>()->text;
  }
};

// The dojo: the command with its control marked, then the verdict on the
// lesson that was judged under that lesson's command; the next command comes
// once the verdict is gone.
TEST_F(ScreenCaptions, TheDojoSaysTheCommandAndJudgesTheLessonThatWasAsked) {
  Load("Dojo");
  Run(2.0f);
  EXPECT_EQ(Text("commandCaption"), "ATTACK HIGH");
  auto* hint = E().Find("commandHint", true);
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->activeInHierarchy());
  ASSERT_NE(hint->parent(), nullptr);
  EXPECT_EQ(hint->parent()->name(), "highAttackToggle");

  // The player keeps the default mid attack: wrong, and the command stays.
  Run(8.0f);
  EXPECT_EQ(Text("verdictCaption"), "WRONG! YOU ATTACKED MID, NOT HIGH");
  EXPECT_EQ(Text("commandCaption"), "ATTACK HIGH");

  E().FindFirst<tutorial::TutorialPlayerOne>()->SelectHighAttack();
  // Through the scolding and the next round to the next judgement.
  for (int i = 0; i < 20 * 60 && Text("verdictCaption").rfind("GOOD", 0) != 0; ++i) Frames(1);
  EXPECT_EQ(Text("verdictCaption"), "GOOD! HIGH BEATS LOW");
  EXPECT_EQ(Text("commandCaption"), "ATTACK HIGH") << "the verdict shows under the command it judged";
  EXPECT_EQ(hint->parent()->name(), "highAttackToggle");
  for (int i = 0; i < 10 * 60 && !Text("verdictCaption").empty(); ++i) Frames(1);
  EXPECT_EQ(Text("verdictCaption"), "");
  EXPECT_EQ(Text("commandCaption"), "ATTACK MID");
  EXPECT_EQ(hint->parent()->name(), "midAttackToggle");
  EXPECT_FALSE(E().Find("trainingComplete", true)->activeSelf());

  // Completion: the card, and no command left to give.
  E().FindFirst<tutorial::TutorialMaster>()->tutorialComplete = true;
  Frames(1);
  EXPECT_TRUE(E().Find("trainingComplete", true)->activeSelf());
  EXPECT_FALSE(E().Find("commandStrip", true)->activeSelf());
  EXPECT_FALSE(hint->activeSelf());
}

// The arena: the name plates, and at the strike both heights with the verdict
// the combat rule gives for them.
TEST_F(ScreenCaptions, TheArenaNamesBothSidesAndExplainsTheExchange) {
  Load("Arena");
  E().FindFirst<core::GameManager>()->selectedHitori = true;
  Run(4.0f);
  EXPECT_EQ(Text("playerPlate"), "YOU");
  EXPECT_EQ(Text("opponentPlate"), "HITORI");  // a fresh game's only opponent
  EXPECT_EQ(Text("opponentTaunt").rfind("TAUNTS ", 0), 0u) << Text("opponentTaunt");
  EXPECT_EQ(Text("exchangeVerdict"), "");
  EXPECT_FALSE(E().Find("bossIntro", true)->activeSelf());

  Run(5.3f);  // the strike
  const std::string mine = Text("playerStrikeHeight"), theirs = Text("opponentStrikeHeight");
  ASSERT_FALSE(mine.empty());
  EXPECT_EQ(Text("exchangeVerdict"), mine == theirs ? "CLASH!" : "HIT!") << mine << " against " << theirs;
}

TEST_F(ScreenCaptions, TheBossIsIntroducedDuringTheFirstLeadIn) {
  Load("MainMenu");
  Frames(1);
  auto& gm = *E().FindFirst<core::GameManager>();
  gm.easy = true;
  gm.wins = 2;
  gm.selectedHitori = true;
  Load("Arena");
  Frames(3);
  EXPECT_TRUE(E().Find("bossIntro", true)->activeSelf());
  EXPECT_EQ(E().Find("bossIntro", true)->GetComponent<platform::TextLabel>()->text, "BOSS MATCH: IBARA");
  Run(3.5f);
  EXPECT_FALSE(E().Find("bossIntro", true)->activeSelf());
}

// The results: what a completed run unlocked, by name; a run that unlocks
// nothing new names nothing.
TEST_F(ScreenCaptions, UnlockNoticesNameTheReward) {
  struct Case {
    bool core::GameManager::*difficulty;
    const char* fighter;
    const char* rank;
  };
  const Case cases[] = {{&core::GameManager::easy, "NEW FIGHTER: IBARA", "NEW RANK: 5TH DAN"},
                        {&core::GameManager::medium, "NEW FIGHTER: MAI", "NEW RANK: 10TH DAN"},
                        {&core::GameManager::hard, "NEW FIGHTER: NAGATOMO", "NEW RANK: SHIKATSU"}};
  for (const Case& c : cases) {
    Load("MainMenu");
    Frames(1);
    auto& gm = *E().FindFirst<core::GameManager>();
    gm.easy = gm.medium = gm.hard = gm.chaos = false;
    gm.*c.difficulty = true;
    gm.win = true;
    gm.wins = 3;
    Load("MatchResults");
    Frames(2);
    EXPECT_TRUE(E().Find("unlockCharacter", true)->activeSelf()) << c.fighter;
    EXPECT_EQ(Text("unlockCharacter"), c.fighter);
    EXPECT_EQ(Text("unlockDifficulty"), c.rank);
    EXPECT_EQ(Text("winsCaption"), "WINS");
  }
  // A "SHIKATSU" streak is labelled as one; with no difficulty there is no readout to label.
  for (bool chaos : {true, false}) {
    auto& gm = *E().FindFirst<core::GameManager>();
    gm.easy = gm.medium = gm.hard = false;
    gm.chaos = chaos;
    Load("MatchResults");
    Frames(2);
    EXPECT_EQ(Text("winsCaption"), chaos ? "STREAK" : "");
    EXPECT_EQ(Text("difficultyCaption"), chaos ? "RANK" : "");
  }
}

// The results show the match's fighters as it ended: the player's own
// character and the opponent the arena stored, the winner standing.
TEST_F(ScreenCaptions, TheResultsShowBothFightersAsTheMatchEnded) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    Load("MatchResults");
    auto* gm = E().FindFirst<core::GameManager>();
    gm->selectedHitori = false;
    gm->selectedMai = true;
    gm->win = won;
    gm->easy = true;
    E().settings().SetInt("resumeP2Character", 4);  // as the arena leaves it
    Load("MatchResults");
    Frames(2);
    auto look = [this](const char* name) { return E().Find(name, true)->GetComponent<platform::Visual>()->look; };
    auto state = [this](const char* name) {
      return E().Find(name, true)->GetComponent<platform::Animator>()->CurrentStateName();
    };
    EXPECT_EQ(look("resultPlayer"), "fighter.mai");
    EXPECT_EQ(look("resultOpponent"), "fighter.nagatomo");
    EXPECT_EQ(state("resultPlayer"), won ? "Victory" : "Fallen");
    EXPECT_EQ(state("resultOpponent"), won ? "Fallen" : "Victory");
    EXPECT_TRUE(E().Find("resultPlayer", true)->activeInHierarchy());
  }
  // Online the other device's character is not known here: the player alone.
  Load("OnlineMatchResults");
  Frames(2);
  EXPECT_EQ(E().Find("resultPlayer", true)->GetComponent<platform::Visual>()->look, "fighter.mai");
  EXPECT_EQ(E().Find("resultOpponent", true), nullptr);
}

}  // namespace
