// Which music a defeated opponent brings back: the map layers carry on after
// an ordinary fight and start again, without the battle drums, after a boss.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "quest/music/quest_music_manager.h"
#include "quest/quest_fixture.h"

namespace {

using quest_test::QuestTest;

// Follows the music through a battle, not just through direct calls to the fades. Fight marks the
// active map's first node as boss or ordinary, makes the battle its only step and switches the
// battle object on, which changes the music; EndBattle on the returned opponent brings the map's
// music back. Volume, playing state and position of the four sources tell a fade from a restart.
class QuestMusicFlowTest : public QuestTest {
 protected:
  quest::QuestMusicManager& Music() { return *quest::QuestMusicManager::instance.get(E()); }
  platform::AudioSource& Base() { return *Music().mapMusicBaseSource.get(); }
  platform::AudioSource& Drums() { return *Music().mapMusicDrumsSource.get(); }
  platform::AudioSource& Battle() { return *Music().mapMusicBattleDrumsSource.get(); }
  platform::AudioSource& Boss() { return *Music().bossMusicSource.get(); }

  // Opens a battle on the active map's first node and returns its opponent.
  quest::QuestBattleOpponent& Fight(bool boss) {
    quest::Node& node = NodeAt(ActiveMap() + "Node01");
    // Set before the battle object goes active, because the choice between boss track and drums is
    // made as the battle opens.
    node.bossNode = boss;
    Current(node, {&Obj("battle")});
    Obj("battle").SetActive(true);
    auto* battle = quest::QuestBattleController::instance.get(E());
    EXPECT_NE(battle, nullptr);
    EXPECT_NE(battle->opponent, nullptr);
    return *battle->opponent;
  }
};

TEST_F(QuestMusicFlowTest, AnOrdinaryWinFadesTheMapDrumsBackWithoutRestartingTheLayers) {
  Open();
  Run(2.0f);
  quest::QuestBattleOpponent& opponent = Fight(false);
  Run(1.5f);
  EXPECT_FLOAT_EQ(Battle().volume, 1);
  EXPECT_FLOAT_EQ(Drums().volume, 0);
  const float before = Base().Position();
  // Open's 0.3 s, then 2 s and 1.5 s, put the layers near 3.8 s. This far in, a restart at the win
  // would show as a smaller position.
  ASSERT_GT(before, 3.0f);
  opponent.EndBattle();
  EXPECT_FALSE(Boss().isPlaying());
  for (auto* s : {&Base(), &Drums(), &Battle()}) {
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GE(s->Position(), before) << "the map layers started again from the top";
  }
  Run(1.5f);
  EXPECT_FLOAT_EQ(Drums().volume, 1);
  EXPECT_FLOAT_EQ(Battle().volume, 0);
  EXPECT_FLOAT_EQ(Base().Position(), Drums().Position());
}

TEST_F(QuestMusicFlowTest, ABossDefeatStopsTheBossTrackAndBringsTheMapBackWithoutBattleDrums) {
  Open();
  // The battle drums are up when the boss comes.
  Music().FadeInBattleDrums();
  Run(1.5f);
  ASSERT_FLOAT_EQ(Battle().volume, 1);
  quest::QuestBattleOpponent& opponent = Fight(true);
  EXPECT_TRUE(Boss().isPlaying());
  // No frame has run since the battle opened, so this holds only for a cut; a fade would still be
  // playing.
  EXPECT_FALSE(Base().isPlaying() || Drums().isPlaying() || Battle().isPlaying());
  Run(1.0f);
  opponent.EndBattle();
  EXPECT_FALSE(Boss().isPlaying()) << "the boss track plays on after the boss";
  for (auto* s : {&Base(), &Drums(), &Battle()}) {
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->Position(), Base().Position());
  }
  EXPECT_FLOAT_EQ(Battle().volume, 0) << "the battle drums came back with the map";
  // A fade started by the return would show only over time, so the volume is read again a second
  // later.
  Run(1.0f);
  EXPECT_FLOAT_EQ(Battle().volume, 0);
}

}  // namespace
