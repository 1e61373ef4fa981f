/*
 * Checks AudioSource playback by the test engine's clock: tests call Play, let frames run, then
 * read the state and position. Positions add up over frames, so those reached by running are
 * compared with a small tolerance.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "support/game_test.h"

namespace {

using State = platform::AudioSource::State;

class AudioSourceTest : public testing_support::GameTest {
 protected:
  platform::AudioSource& Make(float seconds, bool loop) {
    return E().CreateObject("source").AddComponent<platform::AudioSource>("clip", seconds, loop);
  }
};

TEST_F(AudioSourceTest, AOneShotPlaysFromTheStartAndEndsWithItsClip) {
  auto& s = Make(0.5f, false);
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.PlayCount(), 1u);
  Run(0.25f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.Position(), 0.25f, 0.02f);
  s.Play();  // again: back to the start
  EXPECT_EQ(s.Position(), 0.0f);
  EXPECT_EQ(s.PlayCount(), 2u);
  // Counted from the restart, 0.6 s outlasts the 0.5 s clip.
  Run(0.6f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.state(), State::kStopped);
}

TEST_F(AudioSourceTest, ALoopWrapsAndPitchChangesSpeed) {
  auto& loop = Make(1.0f, true);
  loop.Play();
  // 2.5 s in a 1 s loop wraps twice and leaves 0.5 s.
  Run(2.5f);
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_NEAR(loop.Position(), 0.5f, 0.05f);

  auto& fast = Make(1.0f, false);
  fast.pitch = 2.0f;
  fast.Play();
  Run(0.6f);
  EXPECT_FALSE(fast.isPlaying()) << "double pitch ends in half the time";
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndSoundIgnoresTheTimeScale) {
  auto& s = Make(2.0f, false);
  s.Play();
  Run(0.5f);
  s.Pause();
  EXPECT_EQ(s.state(), State::kPaused);
  const float held = s.Position();
  Run(1.0f);
  // Compared exactly, since a paused source must not advance at all.
  EXPECT_EQ(s.Position(), held);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  E().SetTimeScale(0);
  Run(0.5f);
  EXPECT_NEAR(s.Position(), held + 0.5f, 0.02f) << "sound runs on unscaled time";
  s.Stop();
  EXPECT_EQ(s.Position(), 0.0f);
  // Stop left the source stopped and not paused, so this has no effect.
  s.UnPause();
  EXPECT_FALSE(s.isPlaying()) << "only a paused source resumes";
}

TEST_F(AudioSourceTest, SoundPlaysOnUnderAHiddenObjectAndInACopyMadeWhilePlaying) {
  auto& s = Make(2.0f, false);
  s.Play();
  Run(0.5f);
  s.gameObject().SetActive(false);
  auto& parent = E().CreateObject("parent");
  // Copied at 0.5 s, so original and copy both reach 1.0 s after the next half second, each under
  // a hidden object.
  auto& copy = *E().Instantiate(s.gameObject(), &parent).GetComponent<platform::AudioSource>();
  parent.SetActive(false);
  Run(0.5f);
  EXPECT_NEAR(s.Position(), 1.0f, 0.02f);
  EXPECT_NEAR(copy.Position(), 1.0f, 0.02f) << "a copy carries on from where its original was";
  // 1.0 s plus 1.1 s passes the end of the 2 s clip for both.
  Run(1.1f);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FALSE(copy.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheObjectAndNamesWork) {
  auto& o = E().CreateObject("music");
  // Hidden first, so that playOnAwake can be set before the source wakes.
  o.SetActive(false);
  auto& s = o.AddComponent<platform::AudioSource>("music", 30.f, true);
  s.playOnAwake = true;
  EXPECT_FALSE(s.isPlaying());
  o.SetActive(true);
  EXPECT_TRUE(s.isPlaying());
  // Operations and fields can also be reached by name; a float field reads as text with three
  // decimals.
  EXPECT_TRUE(s.Call("Stop"));
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.Type().FindField("pitch")->read(s), "1.000");
}

}  // namespace
