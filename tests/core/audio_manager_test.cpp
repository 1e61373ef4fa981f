/*
 * Plays and stops sounds through the audio manager and reads the outcome from the sources
 * themselves: playing state, position, play count and pitch. Some sources can be reached both by
 * index in the sfx table and by a named field, and the stop operations are checked against sounds
 * started by index. The fixture places one manager and runs a frame before each test, so a test
 * that adds another manager is adding a second one.
 */
#include "core/audio_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "support/game_test.h"

namespace {

using core::AudioManager;

class AudioManagerTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    audio = &core::PlaceAudioManager(E());
    Frames(1);
  }
  // Does no range check of its own, so callers stay within 0 to 72.
  platform::AudioSource& Sfx(int i) { return *audio->sfx[static_cast<std::size_t>(i)]; }
  AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, TheTableHasSeventyThreeSourcesAndTheLoopsAreTheNamedOnes) {
  ASSERT_EQ(audio->sfx.size(), 73u);
  for (int i = 0; i < 73; ++i) ASSERT_TRUE(audio->sfx[static_cast<std::size_t>(i)]) << i;
  const std::pair<int, AudioManager::Source AudioManager::*> same[] = {
      {29, &AudioManager::murmer01},         {30, &AudioManager::murmer02},
      {31, &AudioManager::murmer03},         {37, &AudioManager::winCrowd01},
      {38, &AudioManager::winCrowd02},       {39, &AudioManager::winCrowd03},
      {60, &AudioManager::forestAmbience01}, {61, &AudioManager::forestAmbience02},
      {62, &AudioManager::forestAmbience03}, {63, &AudioManager::harborAmbience01},
      {64, &AudioManager::harborAmbience02}, {65, &AudioManager::harborAmbience03},
      {66, &AudioManager::dojoAmbience01},   {67, &AudioManager::dojoAmbience02},
      {68, &AudioManager::dojoAmbience03},
  };
  for (const auto& [index, field] : same) {
    // Compares addresses, so two separate sources holding the same clip would fail.
    EXPECT_EQ(audio->sfx[static_cast<std::size_t>(index)].get(), (audio->*field).get())
        << "an exit path's stop must silence what entry " << index << " started";
  }
  EXPECT_EQ(AudioManager::instance.get(E()), audio);
}

TEST_F(AudioManagerTest, PlaySFXRestartsASourceInsteadOfLayeringACopy) {
  auto& clash = Sfx(14);
  audio->PlaySFX(14);
  Run(0.3f);
  ASSERT_TRUE(clash.isPlaying());
  EXPECT_GT(clash.Position(), 0.2f);
  audio->PlaySFX(14);
  EXPECT_TRUE(clash.isPlaying());
  // Exactly zero can be expected because no frame has run since the second play.
  EXPECT_EQ(clash.Position(), 0.0f) << "from the beginning";
  EXPECT_EQ(clash.PlayCount(), 2u);
  // A count over the whole table shows that the restart did not start the sound on another source.
  int playing = 0;
  for (int i = 0; i < 73; ++i) playing += Sfx(i).isPlaying();
  EXPECT_EQ(playing, 1);
}

TEST_F(AudioManagerTest, TheAdjustedPitchStaysOnTheSource) {
  std::set<float> pitches;
  for (int i = 0; i < 50; ++i) {
    // Adjusted and plain plays alternate, so a plain play that reset the pitch would show up at
    // once.
    audio->PlaySFXAdjusted(22);
    const float p = Sfx(22).pitch;
    EXPECT_GE(p, 0.8f);
    EXPECT_LE(p, 1.2f);
    pitches.insert(p);
    audio->PlaySFX(22);
    EXPECT_EQ(Sfx(22).pitch, p) << "a plain play keeps the last random pitch";
  }
  // Asking for more than 40 different values out of 50 leaves room for a chance repeat.
  EXPECT_GT(pitches.size(), 40u) << "a new pitch each time";
  EXPECT_EQ(Sfx(23).pitch, 1.0f) << "other sources keep theirs";
}

TEST_F(AudioManagerTest, StopAllSoundStopsTheSeventeenNamedSourcesButNoPlainEffect) {
  const AudioManager::Source AudioManager::*named[] = {
      &AudioManager::mainMenuMusic,    &AudioManager::countdownMusic,   &AudioManager::murmer01,
      &AudioManager::murmer02,         &AudioManager::murmer03,         &AudioManager::winCrowd01,
      &AudioManager::winCrowd02,       &AudioManager::winCrowd03,       &AudioManager::harborAmbience01,
      &AudioManager::harborAmbience02, &AudioManager::harborAmbience03, &AudioManager::forestAmbience01,
      &AudioManager::forestAmbience02, &AudioManager::forestAmbience03, &AudioManager::dojoAmbience01,
      &AudioManager::dojoAmbience02,   &AudioManager::dojoAmbience03,
  };
  for (auto field : named) (audio->*field)->Play();
  // Entries 14 and 0 lie outside the ranges shared with named fields (29 to 31, 37 to 39 and 60 to
  // 68), so they must go on playing.
  audio->PlaySFX(14);
  audio->PlaySFX(0);
  audio->StopAllSound();
  for (auto field : named) EXPECT_FALSE((audio->*field)->isPlaying()) << (audio->*field)->clip;
  EXPECT_TRUE(Sfx(14).isPlaying());
  EXPECT_TRUE(Sfx(0).isPlaying());
}

TEST_F(AudioManagerTest, TheExitStopsAndTheMusicOperations) {
  // One sound from each group: 29 is a murmer, 37 a winCrowd and 60 a forestAmbience. Each stop is
  // then checked both for what it silences and for what it leaves playing.
  audio->PlaySFX(29);
  audio->PlaySFX(37);
  audio->PlaySFX(60);
  audio->PlayMainMenuMusic();
  audio->StopCrowdSources();
  EXPECT_FALSE(Sfx(29).isPlaying());
  EXPECT_FALSE(Sfx(37).isPlaying());
  EXPECT_TRUE(Sfx(60).isPlaying());
  audio->StopAmbienceSources();
  EXPECT_FALSE(Sfx(60).isPlaying());
  EXPECT_TRUE(audio->mainMenuMusic->isPlaying());
  // These two go through Call with the operation's name, and its result must be true as well.
  EXPECT_TRUE(audio->Call("StopMainMenuMusic"));
  EXPECT_FALSE(audio->mainMenuMusic->isPlaying());
  EXPECT_TRUE(audio->Call("PlayCountdownMusic"));
  EXPECT_TRUE(audio->countdownMusic->isPlaying());
}

TEST_F(AudioManagerTest, AnIndexOutsideTheTableIsRejected) {
  // 73 is the first index past the end and -1 the first before the start, while 1000 and -73 lie
  // further out.
  for (int bad : {-1, 73, 1000, -73}) {
    audio->PlaySFX(bad);
    audio->PlaySFXAdjusted(bad);
  }
  for (int i = 0; i < 73; ++i) {
    EXPECT_EQ(Sfx(i).PlayCount(), 0u) << i;
    // An adjusted play has to reject the index before it sets a pitch, or a source would keep a
    // random one.
    EXPECT_EQ(Sfx(i).pitch, 1.0f) << i;
  }
  audio->PlaySFX(72);
  audio->PlaySFX(0);
  EXPECT_TRUE(Sfx(72).isPlaying());
  EXPECT_TRUE(Sfx(0).isPlaying());
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItself) {
  auto& second = core::PlaceAudioManager(E());
  // Taken before the frame runs, because the second manager is gone afterwards and its reference
  // can no longer be used. The Ref tests false once its object is gone.
  platform::Ref<platform::GameObject> copy(second.gameObject());
  Frames(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(AudioManager::instance.get(E()), audio);
  audio->PlaySFX(3);
  EXPECT_TRUE(Sfx(3).isPlaying());
}

}  // namespace
