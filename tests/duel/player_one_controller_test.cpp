/*
 * Drives the player's fighter through an arena and checks its opening stance, its sounds, the
 * camera and vibration feedback, and how it closes a match. Sounds are compared as ranges of cue
 * numbers, because a relay picks one from a range. SeenCues() hands over the cues since its last
 * call, so it is also called just to discard earlier ones. The chosen arena decides ambience,
 * footsteps and crowd. The last test writes the health directly and follows LoadMatchResults into
 * the manager and the next scene.
 */
#include "duel/player_one_controller.h"

#include <gtest/gtest.h>

#include "duel/arena_select.h"
#include "duel_fixture.h"

namespace {

using duel_testing::AllIn;
using duel_testing::AnyIn;

class PlayerFighterTest : public duel_testing::DuelTest {
 protected:
  duel::ArenaSelect& Arenas() { return *E().FindFirst<duel::ArenaSelect>(); }
};

TEST_F(PlayerFighterTest, FirstFrameTauntsAndAttacksMidAndSilencesTheMenuMusic) {
  PlaceManagers();
  // Started before the load, so the arena's first frame has to stop music that was already
  // playing.
  core::AudioManager::instance.get(E())->mainMenuMusic->Play();
  LoadArena(1);
  EXPECT_TRUE(P1().midTaunt);
  EXPECT_TRUE(P1().midAttackSelected);
  EXPECT_FALSE(P1().highAttackSelected || P1().lowAttackSelected);
  EXPECT_FALSE(core::AudioManager::instance.get(E())->mainMenuMusic->isPlaying());
  EXPECT_TRUE(P1().transition);
  // The opponent's markers show its full health.
  EXPECT_TRUE(Shown("PlayerTwoHP01") && Shown("PlayerTwoHP02") && Shown("PlayerTwoHP03"));
}

TEST_F(PlayerFighterTest, WithoutInputTheFirstRoundIsFoughtMid) {
  LoadArena(1);
  LeaveLeadIn();
  P2().TauntHighAttackHigh();
  // Left on, this trait could make the opponent answer the player's mid with low, and its high
  // strike would be gone.
  P2().susceptible = false;
  AtStage(0.02f);
  // Mid beats high: the opponent is hit.
  EXPECT_TRUE(P1().midAttack);
  EXPECT_TRUE(P2().highHit);
  EXPECT_EQ(Clock().PlayerTwoCurrentHealth, 2);
}

TEST_F(PlayerFighterTest, AmbienceAndFloorFollowTheArena) {
  struct Case {
    const char* select;
    int ambienceFirst, ambienceLast;
    int runFirst, runLast, walkFirst, walkLast;
    bool crowd;
  };
  // There are two kinds of floor: SelectArena and SelectDocks share cues 5 to 9 and 10 to 13,
  // while SelectDojo and SelectWoods share 54 to 56 and 45 to 53. Only SelectArena has a crowd.
  const Case cases[] = {{"SelectArena", 29, 31, 5, 9, 10, 13, true},
                        {"SelectDojo", 66, 68, 54, 56, 45, 53, false},
                        {"SelectWoods", 60, 62, 54, 56, 45, 53, false},
                        {"SelectDocks", 63, 65, 5, 9, 10, 13, false}};
  LoadArena(1);
  Run(2.6f);  // past the intro and its footsteps
  for (const auto& c : cases) {
    SCOPED_TRACE(c.select);
    ASSERT_TRUE(E().Call(Arenas(), c.select));
    // While this flag is true no ambience starts, so it is cleared to let the next frame play the
    // one of the newly selected arena.
    P1().ambiencePlayed = false;
    SeenCues();
    Frames(1);
    EXPECT_TRUE(P1().ambiencePlayed);
    auto cues = SeenCues();
    EXPECT_TRUE(AnyIn(cues, c.ambienceFirst, c.ambienceLast));
    Frames(1);
    EXPECT_TRUE(SeenCues().empty()) << "the ambience starts once";

    P1().SFXFootStepRunning();
    EXPECT_TRUE(AllIn(SeenCues(), c.runFirst, c.runLast));
    P1().SFXFootStepWalking();
    EXPECT_TRUE(AllIn(SeenCues(), c.walkFirst, c.walkLast));

    const int before = device.Vibrations();
    P1().SFXSwordClash();
    cues = SeenCues();
    EXPECT_TRUE(AnyIn(cues, 14, 18));
    EXPECT_EQ(AnyIn(cues, 32, 36), c.crowd);
    P1().SFXHitBody();
    cues = SeenCues();
    EXPECT_TRUE(AnyIn(cues, 22, 26));
    EXPECT_EQ(AnyIn(cues, 32, 36), c.crowd);
    // The clash and the hit together add two vibrations, with or without a crowd.
    EXPECT_EQ(device.Vibrations(), before + 2);
    P1().CrowdForWin();
    cues = SeenCues();
    EXPECT_EQ(AnyIn(cues, 37, 39), c.crowd);
    // Without a crowd CrowdForWin plays nothing at all, whereas the clash and the hit keep their
    // own sound.
    EXPECT_EQ(cues.empty(), !c.crowd);
  }
}

// Before the arena is chosen (its first frame) every flag is false: the soft
// floor, and no crowd.
TEST_F(PlayerFighterTest, OnTheArenasFirstFrameTheFloorIsSoftAndNoCrowd) {
  // The steps are done by hand and no frame is run after the load, so the fighter is reached while
  // no arena has been chosen.
  PlaceManagers();
  core::SetDifficultyFromCode(GM(), 1);
  core::SetCharacterFromCode(GM(), 1);
  Load("Arena");
  auto* fighter = E().Find("hitori", true)->GetComponent<duel::PlayerOneController>();
  SeenCues();
  fighter->SFXFootStepRunning();
  EXPECT_TRUE(AllIn(SeenCues(), 54, 56));
  fighter->SFXFootStepWalking();
  EXPECT_TRUE(AllIn(SeenCues(), 45, 53));
  fighter->SFXHitBody();
  EXPECT_FALSE(AnyIn(SeenCues(), 32, 36));
  fighter->CrowdForWin();
  EXPECT_TRUE(SeenCues().empty());
}

TEST_F(PlayerFighterTest, PlainRelaysPlayTheirRanges) {
  LoadArena(1);
  const std::pair<const char*, std::pair<int, int>> relays[] = {
      {"SFXBodyFall", {0, 4}}, {"SFXSwordSwoosh", {19, 21}}, {"SFXDrawSword", {27, 28}}};
  for (const auto& [relay, range] : relays) {
    // A single random pick would say little about the ends of a range, so each relay is called
    // twenty times.
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(E().Call(P1(), relay));
      auto cues = SeenCues();
      EXPECT_EQ(cues.size(), 1u);
      EXPECT_TRUE(AllIn(cues, range.first, range.second));
    }
  }
}

TEST_F(PlayerFighterTest, ClashAndHitShakeTheCameraBriefly) {
  LoadArena(1);
  auto* camera = E().Find("cameraShake");
  ASSERT_NE(camera, nullptr);
  P1().SFXSwordClash();
  Frames(1);
  const auto& p = camera->localPosition;
  // Only the bounds of the offset are checked while the shake runs. Once it is over the position
  // must be exactly zero, so no drift is left behind.
  EXPECT_TRUE(p.x != 0 || p.y != 0);
  EXPECT_LE(std::abs(p.x), 0.2f);
  EXPECT_LE(std::abs(p.y), 0.2f);
  Run(0.3f);
  EXPECT_EQ(camera->localPosition, (platform::Vec3{0, 0, 0}));
}

TEST_F(PlayerFighterTest, LoadMatchResultsRecordsTheMatchAndLeaves) {
  struct Case {
    int health;
    bool win;
    int wins;
  };
  // A match is won with health above 0, so 0 and -1 both count as lost. A win raises the count
  // from 1 to 2, and a loss leaves it at 1.
  const Case cases[] = {{0, false, 1}, {-1, false, 1}, {1, true, 2}, {3, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.health);
    PlaceManagers();
    GM().wins = 1;
    // Starts as the opposite of the expected result, so a call that did not write the flag would
    // fail.
    GM().win = !c.win;
    LoadArena(1);
    Clock().PlayerOneCurrentHealth = c.health;
    P1().LoadMatchResults();
    EXPECT_EQ(GM().win, c.win);
    EXPECT_EQ(GM().wins, c.wins);
    EXPECT_FALSE(Shown("canvas"));
    EXPECT_FALSE(Shown("hitori"));
    EXPECT_TRUE(Shown("screenSwipe"));
    Run(0.45f);
    EXPECT_FALSE(E().PendingSceneLoad());
    Frames(4);
    EXPECT_EQ(E().CurrentSceneName(), "MatchResults");
  }
}

}  // namespace
