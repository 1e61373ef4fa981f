#include "driver/bot/player_bot.h"

#include <gtest/gtest.h>

#include <numeric>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "driver/bot/bot_matches.h"
#include "duel/player_one_controller.h"
#include "duel/player_two_controller.h"
#include "duel/timer.h"
#include "platform/engine/game_object.h"
#include "support/game_test.h"

namespace {

using duel::Height;

class PlayerBotTest : public testing_support::GameTest {
 protected:
  void Arena(int difficulty) {
    E().LoadSceneNow("DifficultySelect");
    auto& gm = *core::GameManager::_instance.get(E());
    core::SetDifficultyFromCode(gm, difficulty);
    core::SetCharacterFromCode(gm, 1);
    for (const char* key : {"resumeP1Health", "resumeP2Health", "resumeP2Character"}) settings.SetInt(key, 0);
    Load("Arena");
    Frames(2);
  }
  duel::PlayerOneController& P1() { return *E().FindFirst<duel::PlayerOneController>(); }
  duel::PlayerTwoController& P2() { return *E().FindFirst<duel::PlayerTwoController>(); }
  duel::Timer& Clock() { return *E().FindFirst<duel::Timer>(); }

  // Plays the rest of the round with the bot deciding before every frame.
  void PlayToResolution(driver::bot::PlayerBot& bot) {
    for (int i = 0; i < 2000 && !Clock().resultCode01Done; ++i) {
      bot.BeforeFrame(E());
      E().Frame(1.0f / 60);
    }
    ASSERT_TRUE(Clock().resultCode01Done);
  }
};

// What the opponent shows decides the bot's strike: where an honest fighter
// taunts it strikes, and a liar (a tell) strikes where the answer to its
// taunt is beaten.
TEST_F(PlayerBotTest, ReadsTheTauntAndTheTell) {
  struct Case {
    int difficulty;
    const char* combination;
    Height taunt, attack;
  };
  const Case cases[] = {{1, "TauntHighAttackHigh", Height::kHigh, Height::kHigh},
                        {1, "TauntLowAttackLow", Height::kLow, Height::kLow},
                        {2, "TauntHighAttackLow", Height::kHigh, Height::kLow},
                        {2, "TauntMidAttackHigh", Height::kMid, Height::kHigh}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.combination);
    Arena(c.difficulty);
    driver::bot::PlayerBot bot;
    // Hold the opponent to one choice: it neither reads the player nor changes its mind.
    for (int i = 0; i < 400 && !Clock().timer05; ++i) {
      bot.BeforeFrame(E());
      E().Frame(1.0f / 60);
      P2().susceptible = false;
      P2().tricky = false;
    }
    ASSERT_TRUE(E().Call(P2(), c.combination));
    P2().timerCode01Done = true;
    PlayToResolution(bot);
    EXPECT_TRUE(P1().Selected(duel::Answer(c.attack)));
    EXPECT_EQ(Clock().PlayerTwoCurrentHealth, 2);
    EXPECT_GT(bot.taps(), 0);
  }
}

// At "SHIKATSU" a drawn exchange is remembered: the opponent then taunts the
// drawn height and strikes its answer, unless it reads the player, which the
// bot's taunt lays bare.
TEST_F(PlayerBotTest, AnswersTheShikatsuDrawMemory) {
  for (bool susceptible : {false, true}) {
    SCOPED_TRACE(susceptible);
    Arena(4);
    driver::bot::PlayerBot bot;
    auto step = [&] {
      bot.BeforeFrame(E());
      E().Frame(1.0f / 60);
    };
    // First round: a draw, made by matching whatever the bot strikes with.
    while (!Clock().timer01) step();
    P2().susceptible = P2().tricky = P2().liar = false;
    while (Clock().countdown > 0.05f) step();
    for (Height h : {Height::kHigh, Height::kMid, Height::kLow}) {
      if (P1().Selected(h)) P2().SelectAttack(h);
    }
    while (!Clock().resultCode01Done) step();
    ASSERT_TRUE(P2().lastRoundDraw);
    // Next round: no lies, the draw answered (or the player's taunt).
    while (!Clock().timer00) step();
    while (Clock().timer00) step();
    P2().liar = false;
    P2().tricky = false;
    P2().susceptible = susceptible;
    PlayToResolution(bot);
    EXPECT_EQ(Clock().PlayerTwoCurrentHealth, 0) << "the bot's strike beats the answer";
    EXPECT_EQ(Clock().PlayerOneCurrentHealth, 1);
  }
}

TEST_F(PlayerBotTest, WinsAWholeFirstDanRun) {
  const auto tally = driver::bot::PlayBotMatches(E(), 1, 3);
  ASSERT_FALSE(tally.stuck);
  EXPECT_EQ(tally.won, 3);
  EXPECT_EQ(tally.runsCompleted, 1);
  EXPECT_TRUE(core::GameManager::_instance.get(E())->fifthDanUnlocked);
  EXPECT_TRUE(core::GameManager::_instance.get(E())->ibaraUnlocked);
}

// Every liar shows its tell below "SHIKATSU", so a sharp player wins nearly all.
TEST_F(PlayerBotTest, WinsNearlyAllOfTwoHundredFifthDanMatches) {
  const auto tally = driver::bot::PlayBotMatches(E(), 2, 200, 1.0f / 20);
  ASSERT_FALSE(tally.stuck);
  EXPECT_EQ(tally.matches, 200);
  EXPECT_GE(tally.won, 196) << tally.won << " of 200";
  RecordProperty("won", tally.won);
}

TEST_F(PlayerBotTest, HoldsUpAtTenthDanAndThroughAShikatsuStreak) {
  const auto tenth = driver::bot::PlayBotMatches(E(), 3, 30, 1.0f / 30);
  ASSERT_FALSE(tenth.stuck);
  EXPECT_GE(tenth.won, 28) << tenth.won << " of 30";
  const auto streak = driver::bot::PlayBotMatches(E(), 4, 30, 1.0f / 30, 15);
  ASSERT_FALSE(streak.stuck);
  EXPECT_GE(streak.won, 27) << streak.won << " of 30";
}

}  // namespace
