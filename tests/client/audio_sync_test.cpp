/*
 * Checks that audio sources in the engine drive voices in a mixer. A test plays, pauses or stops
 * its sources, calls Sync to carry that state over, and renders where the mixer has to act on it
 * before its status or output is read. The fixture owns the mixer and its one clip, and each test
 * puts its own AudioSync on that mixer. Sound is pulled by hand into buffers, so no audio device
 * is needed.
 */
#include "client/audio_sync.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "scenes/scene_kit.h"
#include "support/game_test.h"

namespace {

class AudioSyncTest : public testing_support::GameTest {
 protected:
  // The lookup hands out the address of clip, so clip must outlive mixer: it is declared first,
  // hence built first and destroyed last. An id other than "tone" finds no clip.
  AudioSyncTest() : mixer(48000, 2, [this](std::string_view id) { return id == "tone" ? &clip : nullptr; }) {
    clip.id = "tone";
    clip.samples.assign(48000, 0.5f);  // one second
  }
  // Renders a little so the mixer applies what was synced.
  void Render() {
    std::vector<float> out(2 * 256);
    mixer.Render(out.data(), 256);
  }
  // The loudest sample once the voices' gains have settled.
  float Peak() {
    std::vector<float> out(2 * 256);
    // 20 blocks of 256 frames are 5120 frames, about 0.11 s at 48 kHz. Only the last block is
    // measured.
    for (int i = 0; i < 20; ++i) mixer.Render(out.data(), 256);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    return peak;
  }
  sound::Clip clip;
  sound::Mixer mixer;
};

TEST_F(AudioSyncTest, ThePlayersLevelsScaleMusicAndEffectsApartAndMuteSilencesBoth) {
  client::AudioSync sync(mixer);
  auto& audio = core::PlaceAudioManager(E());
  auto& music = scenes::Place(E(), "m", nullptr).AddComponent<platform::AudioSource>("tone", 1.0f, true);
  music.music = true;
  music.volume = 0.4f;
  auto& effect = scenes::Place(E(), "e", nullptr).AddComponent<platform::AudioSource>("tone", 1.0f, true);
  effect.volume = 0.4f;
  struct Case {
    float music, effects;
    bool muted, musicPlays;
    float peak;
  };
  // 0.5 a sample at volume 0.4 is 0.2 at full level.
  const Case cases[] = {
      {1, 1, false, true, 0.2f},       {0.5f, 1, false, true, 0.1f}, {0.5f, 1, false, false, 0.2f},
      {1, 0.25f, false, false, 0.05f}, {1, 1, true, true, 0},        {1, 1, true, false, 0},
  };
  // One source sounds per case, so the peak tells which level reached it: with music at 0.5, the
  // music peaks at 0.5 * 0.4 * 0.5 = 0.1 while the effect stays at 0.2.
  for (const auto& c : cases) {
    audio.SetLevels(c.music, c.effects, c.muted);
    (c.musicPlays ? music : effect).Play();
    (c.musicPlays ? effect : music).Stop();
    sync.Sync(E());
    EXPECT_NEAR(Peak(), c.peak, 0.01) << c.music << " " << c.effects << " " << c.muted << " " << c.musicPlays;
  }
}

TEST_F(AudioSyncTest, APlayedSourceGetsAVoiceThatFollowsItsState) {
  client::AudioSync sync(mixer);
  auto& source = scenes::Place(E(), "s", nullptr).AddComponent<platform::AudioSource>("tone", 1.0f, false);
  sync.Sync(E());
  EXPECT_EQ(sync.SourceCount(), 0) << "never played: no voice yet";
  source.Play();
  sync.Sync(E());
  Render();
  const auto id = sync.IdOf(source);
  // Id 0 means that the source has no voice.
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(mixer.Status(id).playing);
  source.Pause();
  sync.Sync(E());
  Render();
  EXPECT_TRUE(mixer.Status(id).paused);
  source.UnPause();
  // Both calls fall between two syncs, so only the end state, stopped, has to reach the voice.
  source.Stop();
  sync.Sync(E());
  Render();
  EXPECT_FALSE(mixer.Status(id).playing);
}

TEST_F(AudioSyncTest, ANewPlayRestartsFromTheStart) {
  client::AudioSync sync(mixer);
  auto& source = scenes::Place(E(), "s", nullptr).AddComponent<platform::AudioSource>("tone", 1.0f, false);
  source.Play();
  sync.Sync(E());
  for (int i = 0; i < 60; ++i) Render();  // about 0.3 s in
  const auto id = sync.IdOf(source);
  EXPECT_GT(mixer.Status(id).seconds, 0.2);
  // There is no Stop before this Play: the source was playing already, so the sync has to notice a
  // new start and not just a changed state.
  source.Play();
  sync.Sync(E());
  Render();
  EXPECT_LT(mixer.Status(id).seconds, 0.1);
}

TEST_F(AudioSyncTest, AGoneSourceLetsGoOfItsVoice) {
  client::AudioSync sync(mixer);
  auto& object = scenes::Place(E(), "s", nullptr);
  auto& source = object.AddComponent<platform::AudioSource>("tone", 1.0f, true);
  source.Play();
  sync.Sync(E());
  // Kept by value, because source must not be touched once its object is destroyed.
  const auto id = sync.IdOf(source);
  EXPECT_TRUE(mixer.Status(id).known);
  E().Destroy(object);
  Frames(1);
  sync.Sync(E());
  EXPECT_FALSE(mixer.Status(id).known);
  EXPECT_EQ(sync.SourceCount(), 0);
}

TEST_F(AudioSyncTest, ASourceWaitsUntilItsClipIsMade) {
  bool ready = false;
  client::AudioSync sync(mixer, [&ready](std::string_view) { return ready; });
  auto& source = scenes::Place(E(), "s", nullptr).AddComponent<platform::AudioSource>("tone", 1.0f, true);
  source.Play();
  sync.Sync(E());
  EXPECT_EQ(sync.IdOf(source), 0u);
  // Play is not called again: the earlier request has to survive the sync that found no clip.
  ready = true;
  sync.Sync(E());
  Render();
  EXPECT_TRUE(mixer.Status(sync.IdOf(source)).playing);
}

}  // namespace
