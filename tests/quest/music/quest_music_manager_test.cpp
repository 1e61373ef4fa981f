// The layered music: in step from the start, cross-fades on game time, cuts
// for the boss, and the two pauses.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "quest/music/quest_music_manager.h"
#include "quest/quest_fixture.h"

namespace {

using quest_test::QuestTest;

// Calls the music manager directly and reads its four sources: three map layers that play in step
// and differ in volume, and the boss track that replaces them. Fades need running game time to
// progress, while cuts take effect within the call. The last test goes through the pause buttons
// of the map and of the battle, which treat the time scale differently.
class QuestMusicTest : public QuestTest {
 protected:
  quest::QuestMusicManager& Music() { return *quest::QuestMusicManager::instance.get(E()); }
  platform::AudioSource& Base() { return *Music().mapMusicBaseSource.get(); }
  platform::AudioSource& Drums() { return *Music().mapMusicDrumsSource.get(); }
  platform::AudioSource& Battle() { return *Music().mapMusicBattleDrumsSource.get(); }
  platform::AudioSource& Boss() { return *Music().bossMusicSource.get(); }
};

TEST_F(QuestMusicTest, TheMapLayersLoopTogetherAndCrossFadeOnGameTime) {
  Open();
  for (auto* s : {&Base(), &Drums(), &Battle()}) {
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->Position(), Base().Position());
    EXPECT_FLOAT_EQ(s->clipLength, Base().clipLength);
  }
  EXPECT_FLOAT_EQ(Battle().volume, 0);
  EXPECT_FALSE(Boss().isPlaying());
  Music().FadeInBattleDrums();
  // The fade takes a second, so half a second leaves both drum layers near 0.5, one rising and one
  // falling. The tolerance leaves room for the size of a frame.
  Run(0.5f);
  EXPECT_NEAR(Battle().volume, 0.5f, 0.05f);
  EXPECT_NEAR(Drums().volume, 0.5f, 0.05f);
  // Frozen time holds a fade.
  E().SetTimeScale(0);
  const float held = Battle().volume;
  // A whole second is more than the fade has left, so a fade on real time would reach 1 here.
  Run(1.0f);
  EXPECT_FLOAT_EQ(Battle().volume, held);
  E().SetTimeScale(1);
  // A win inside the fade: both fades run on, each layer ends at its last target.
  Music().FadeInMapDrums();
  Run(1.5f);
  EXPECT_FLOAT_EQ(Battle().volume, 0);
  EXPECT_FLOAT_EQ(Drums().volume, 1);
  // Fades touch the volume only; a silent layer keeps playing, which is what keeps the layers in
  // step.
  EXPECT_FLOAT_EQ(Base().Position(), Drums().Position());
}

TEST_F(QuestMusicTest, TheBossCutsTheMapAndItsEndRestartsIt) {
  Open();
  // Moves the layers well away from 0, so that position 0 after the boss proves a restart and not
  // a resume.
  Run(2.0f);
  Music().CutToBossMusic();
  EXPECT_FALSE(Base().isPlaying() || Drums().isPlaying() || Battle().isPlaying());
  EXPECT_TRUE(Boss().isPlaying());
  Run(1.0f);
  Music().CutToMapMusic();
  EXPECT_FALSE(Boss().isPlaying());
  for (auto* s : {&Base(), &Drums(), &Battle()}) {
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->Position(), 0);
  }
  EXPECT_FLOAT_EQ(Battle().volume, 0);
  Music().StopAllMusic();
  EXPECT_FALSE(Base().isPlaying() || Drums().isPlaying() || Battle().isPlaying() || Boss().isPlaying());
}

TEST_F(QuestMusicTest, AFadeOfNoLengthSetsItsTargetAtOnce) {
  Open();
  // No frame runs between the call and the check, so the target has to be set inside the call
  // itself.
  Music().FadeIn(&Battle(), 0);
  EXPECT_FLOAT_EQ(Battle().volume, 1);
}

TEST_F(QuestMusicTest, TheMapPauseLeavesTimeRunningAndTheBattlePauseFreezesIt) {
  Open();
  Obj("mapPauseButton").GetComponent<platform::Button>()->Press();
  EXPECT_TRUE(Obj("mapUIHolder").FindInChildren("pauseScreen", true)->activeInHierarchy());
  EXPECT_FLOAT_EQ(E().timeScale(), 1);
  Obj("mapResumeButton").GetComponent<platform::Button>()->Press();
  Current(NodeAt(ActiveMap() + "Node01"), {&Obj("battle")});
  Obj("battle").SetActive(true);
  auto* battle = quest::QuestBattleController::instance.get(E());
  ASSERT_NE(battle, nullptr);
  battle->PauseButton();
  EXPECT_FLOAT_EQ(E().timeScale(), 0);
  battle->ExitButton();  // leaving a frozen battle gives time back first
  EXPECT_FLOAT_EQ(E().timeScale(), 1);
  EXPECT_FALSE(Base().isPlaying());
  // The main menu loads a little after the button, so the check on the quest's own music source
  // comes before this run.
  Run(0.45f);
  EXPECT_EQ(E().CurrentSceneName(), "MainMenu");
}

}  // namespace
