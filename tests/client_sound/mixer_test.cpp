/*
 * Drives the mixer with hand-made clips and checks the samples that come out, mostly without an
 * audio device or a second thread. A test describes a source through Sync, pulls buffers with
 * RenderFor, then measures the result by counting audible samples, zero crossings or the peak, or
 * asks Status. Because the steady clips sit at 0.5, the number of audible mono samples is the
 * playing time in frames. State carries over between renders of one mixer, so the order of Sync,
 * render and Status calls is part of what is tested.
 */
#include "client/sound/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sound_test_support.h"

namespace sound {
namespace {

using testing::ConstantClip;
using testing::Peak;
using testing::SineClip;

constexpr int kRate = 48000;

// A mixer over a few hand-made clips, rendered offline buffer by buffer.
class MixerTest : public ::testing::Test {
 protected:
  // The clips without a last argument are one-shots. All hold 48000 frames, one second at kRate,
  // which is where the expected counts come from.
  MixerTest() {
    Add(ConstantClip("dc", 0.5f, kRate));  // one second of a steady level
    Add(ConstantClip("dcLoop", 0.5f, kRate, true));
    Add(SineClip("tone", 1000.0f, 0.5f, kRate));
    Add(SineClip("toneLoop", 1000.0f, 0.5f, kRate, true));
  }
  // The key is read before the clip is emptied, since the move takes place in the assignment,
  // after the index has been evaluated.
  void Add(Clip c) { clips_[c.id] = std::move(c); }

  // The lookup captures the fixture, so a mixer must not outlive it. Map nodes keep their address,
  // so a clip pointer stays valid when more clips are added. An unknown id gives null.
  Mixer MakeMixer(int channels = 1) {
    return Mixer(kRate, channels, [this](std::string_view id) -> const Clip* {
      const auto it = clips_.find(std::string(id));
      return it == clips_.end() ? nullptr : &it->second;
    });
  }
  // Returns interleaved samples, frames times channels of them. The last buffer is cut short to
  // hit the exact length: 1000 frames at a buffer of 512 render as 512 and then 488.
  static std::vector<float> RenderFor(Mixer& m, int frames, int buffer = 512) {
    std::vector<float> out;
    std::vector<float> buf(static_cast<std::size_t>(buffer * m.Channels()));
    for (int done = 0; done < frames; done += buffer) {
      const int n = std::min(buffer, frames - done);
      m.Render(buf.data(), n);
      out.insert(out.end(), buf.begin(), buf.begin() + n * m.Channels());
    }
    return out;
  }
  // Counts samples, not frames, so the result equals playing time for mono output alone; in stereo
  // a frame can count twice.
  static int CountAudible(const std::vector<float>& s) {
    int n = 0;
    for (float v : s) n += std::abs(v) > 1e-4f;
    return n;
  }
  // Compares neighbours within [from, to), so to must not pass the end of the samples. Zero counts
  // as positive, which makes -1, 0, 1 a single crossing and not two.
  static int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  }

  std::map<std::string, Clip> clips_;
};

// Pitch by resampling: 1.2 plays 1/1.2 as long, and 1.2 times as high.
class MixerPitchTest : public MixerTest, public ::testing::WithParamInterface<float> {};

TEST_P(MixerPitchTest, ChangesLengthAndFrequencyAsResamplingShould) {
  const float pitch = GetParam();
  Mixer m = MakeMixer();
  m.Sync(1, "dc", 1, PlayState::kPlaying, false, 1.0f, pitch);
  const auto out = RenderFor(m, 3 * kRate);
  // At pitch 0.5 the clip lasts 96000 frames, which still fits in the 144000 rendered; at 1.2 it
  // lasts 40000.
  const double expected = kRate / static_cast<double>(pitch);
  EXPECT_NEAR(CountAudible(out), expected, 2.0) << "pitch " << pitch;

  Mixer t = MakeMixer();
  // The looping tone is needed because at pitch 2 a one-shot would end after half a second and
  // leave the measured half silent.
  t.Sync(1, "toneLoop", 1, PlayState::kPlaying, true, 1.0f, pitch);
  const auto tone = RenderFor(t, kRate);
  // Zero crossings over the second half-second: two per cycle.
  const double hz = ZeroCrossings(tone, kRate / 2, kRate) / 2.0 / 0.5;
  EXPECT_NEAR(hz, 1000.0 * pitch, 4.0) << "pitch " << pitch;
}

INSTANTIATE_TEST_SUITE_P(Pitches, MixerPitchTest, ::testing::Values(0.5f, 0.8f, 1.0f, 1.2f, 1.5f, 2.0f));

TEST_F(MixerTest, PitchIsChangedLiveAndClamped) {
  Mixer m = MakeMixer();
  m.Sync(1, "dc", 1, PlayState::kPlaying, false, 1.0f, 1.0f);
  RenderFor(m, kRate / 2);
  m.Sync(1, "dc", 1, PlayState::kPlaying, false, 1.0f, 2.0f);  // the second half plays twice as fast
  // After half a second 24000 clip frames are left, and at double speed they last 12000.
  EXPECT_NEAR(CountAudible(RenderFor(m, kRate)), kRate / 4, 2.0);

  Mixer c = MakeMixer();
  c.Sync(1, "dc", 1, PlayState::kPlaying, false, 1.0f, 100.0f);  // clamped to 4
  // At pitch 4 the 48000 frames last 12000; an unclamped 100 would leave about 480.
  EXPECT_NEAR(CountAudible(RenderFor(c, kRate)), kRate / 4, 2.0);
}

// Stopping, pausing or forgetting a source is silent by the end of the very
// next buffer, whatever its size, without a click at the cut.
struct StopCase {
  const char* name;
  int buffer;
  int action;  // 0 stop, 1 pause, 2 forget
};
class MixerStopTest : public MixerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(MixerStopTest, SilentWithinOneBuffer) {
  const StopCase c = GetParam();
  for (int channels : {1, 2}) {
    Mixer m = MakeMixer(channels);
    m.Sync(7, "toneLoop", 1, PlayState::kPlaying, true, 1.0f, 1.0f);
    // Frame 2000 lies 32 frames into a 48-frame cycle, where the tone is near -0.43, so the fade
    // has a real level to bring down.
    RenderFor(m, 2000, c.buffer);
    if (c.action == 0) m.Sync(7, "toneLoop", 1, PlayState::kStopped, true, 1.0f, 1.0f);
    if (c.action == 1) m.Sync(7, "toneLoop", 1, PlayState::kPaused, true, 1.0f, 1.0f);
    if (c.action == 2) m.Forget(7);
    const auto first = RenderFor(m, c.buffer, c.buffer);
    // One frame holds one sample per channel. Stepping back by this much compares a sample with
    // the one before it in the same channel, and the last frame is this many samples long.
    const std::size_t tail = static_cast<std::size_t>(channels);
    for (std::size_t i = first.size() - tail; i < first.size(); ++i) EXPECT_EQ(first[i], 0.0f);
    // The fade is gradual: no single step larger than the tone's own.
    for (std::size_t i = tail; i < first.size(); i += 1) {
      // The tone itself moves by at most about 0.065 per frame, and a 16-frame fade from 0.5 adds
      // about 0.031, which together stay below 0.1.
      EXPECT_LT(std::abs(first[i] - first[i - tail]), 0.1f) << i;
    }
    // The temporary vector lives until the whole expression is done, so its data pointer is good
    // for the call to Peak.
    EXPECT_EQ(Peak(RenderFor(m, 4 * c.buffer, c.buffer).data(), 4 * c.buffer * tail), 0.0f);
    EXPECT_FALSE(m.Status(7).playing);
  }
}

INSTANTIATE_TEST_SUITE_P(Buffers, MixerStopTest,
                         ::testing::Values(StopCase{"Stop16", 16, 0}, StopCase{"Stop64", 64, 0},
                                           StopCase{"Stop256", 256, 0}, StopCase{"Stop1024", 1024, 0},
                                           StopCase{"Pause16", 16, 1}, StopCase{"Pause512", 512, 1},
                                           StopCase{"Forget16", 16, 2}, StopCase{"Forget512", 512, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MixerTest, PauseHoldsThePlaceAndResumeGoesOnFromIt) {
  Mixer m = MakeMixer();
  m.Sync(1, "dc", 1, PlayState::kPlaying, false, 1.0f, 1.0f);
  int audible = CountAudible(RenderFor(m, kRate / 4));
  m.Sync(1, "dc", 1, PlayState::kPaused, false, 1.0f, 1.0f);
  audible += CountAudible(RenderFor(m, 512));  // the fade-out buffer
  // Read after the fade-out buffer, so clip time used up by the fade is not mistaken for movement
  // during the pause.
  const double heldAt = m.Status(1).seconds;
  EXPECT_TRUE(m.Status(1).paused);
  EXPECT_FALSE(m.Status(1).playing);
  EXPECT_EQ(CountAudible(RenderFor(m, kRate)), 0);
  EXPECT_DOUBLE_EQ(m.Status(1).seconds, heldAt);
  m.Sync(1, "dc", 1, PlayState::kPlaying, false, 1.0f, 1.0f);
  EXPECT_TRUE(m.Status(1).playing);
  audible += CountAudible(RenderFor(m, 2 * kRate));
  // Nothing replayed, nothing skipped: the clip's second sounds once in all.
  EXPECT_NEAR(audible, kRate, 80);
  EXPECT_FALSE(m.Status(1).playing);
}

TEST_F(MixerTest, ASourceFirstSeenPausedWaitsAtItsStart) {
  Mixer m = MakeMixer();
  m.Sync(1, "dc", 1, PlayState::kPaused, false, 1.0f, 1.0f);
  EXPECT_EQ(CountAudible(RenderFor(m, 4096)), 0);
  m.Sync(1, "dc", 1, PlayState::kPlaying, false, 1.0f, 1.0f);
  // The full length within two frames shows that the paused render before it used up none of the
  // clip.
  EXPECT_NEAR(CountAudible(RenderFor(m, 2 * kRate)), kRate, 2.0);
}

struct LoopCase {
  const char* name;
  bool loop;
  int seconds;
  bool audibleAtEnd;
};
class MixerLoopTest : public MixerTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(MixerLoopTest, OneShotsEndAndLoopsGoOn) {
  const LoopCase c = GetParam();
  Mixer m = MakeMixer();
  // The clip's own loop flag is false in both cases, so the looping case passes only if the
  // argument to Sync decides.
  m.Sync(1, "dc", 1, PlayState::kPlaying, c.loop, 1.0f, 1.0f);
  const auto out = RenderFor(m, c.seconds * kRate);
  EXPECT_EQ(std::abs(out.back()) > 0.1f, c.audibleAtEnd);
  EXPECT_EQ(m.Status(1).playing, c.audibleAtEnd);
  if (c.loop) {
    // The count is exact, so a single silent frame fails, at the wraps or at the very start.
    EXPECT_EQ(CountAudible(out), c.seconds * kRate);  // no gap at the wrap
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, MixerLoopTest,
                         ::testing::Values(LoopCase{"OneShot", false, 3, false}, LoopCase{"Looping", true, 3, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MixerTest, TurningLoopOffLetsTheCurrentPassEnd) {
  Mixer m = MakeMixer();
  m.Sync(1, "dcLoop", 1, PlayState::kPlaying, true, 1.0f, 1.0f);
  RenderFor(m, kRate + kRate / 2);  // into the second pass
  // The clip itself is marked as looping, yet the flag given here wins. With 1.5 seconds played,
  // half a pass is left: 24000 frames.
  m.Sync(1, "dcLoop", 1, PlayState::kPlaying, false, 1.0f, 1.0f);
  EXPECT_NEAR(CountAudible(RenderFor(m, 2 * kRate)), kRate / 2, 2.0);
  EXPECT_FALSE(m.Status(1).playing);
}

// The third argument of Sync is a play count: an unchanged one leaves a running voice alone, and a
// new one starts the clip over, whether or not it is still playing.
TEST_F(MixerTest, ANewPlayCountRestartsFromTheStart) {
  Mixer m = MakeMixer();
  m.Sync(1, "dc", 1, PlayState::kPlaying, false, 1.0f, 1.0f);
  RenderFor(m, kRate / 2);
  EXPECT_NEAR(m.Status(1).seconds, 0.5, 0.02);
  // Same count, same state: nothing happens.
  m.Sync(1, "dc", 1, PlayState::kPlaying, false, 1.0f, 1.0f);
  RenderFor(m, 512);
  EXPECT_GT(m.Status(1).seconds, 0.5);
  // Played again: from the start, one copy, heard for the whole clip.
  m.Sync(1, "dc", 2, PlayState::kPlaying, false, 1.0f, 1.0f);
  const auto out = RenderFor(m, 2 * kRate);
  EXPECT_NEAR(CountAudible(out), kRate, 2.0);
  // The old pass fades out over the first few frames and does not layer on.
  EXPECT_LE(Peak(out.data() + 128, out.size() - 128), 0.501f);
  // Played again after it ended: again a full pass.
  m.Sync(1, "dc", 3, PlayState::kPlaying, false, 1.0f, 1.0f);
  EXPECT_TRUE(m.Status(1).playing);
  EXPECT_NEAR(CountAudible(RenderFor(m, 2 * kRate)), kRate, 2.0);
}

TEST_F(MixerTest, PlayAndStopWithinOneFrameStaysSilent) {
  Mixer m = MakeMixer();
  m.Sync(1, "dc", 0, PlayState::kStopped, false, 1.0f, 1.0f);
  // The count goes up, but the state is already stopped by the time the mixer hears of it, so the
  // new count alone must not start the clip.
  m.Sync(1, "dc", 1, PlayState::kStopped, false, 1.0f, 1.0f);
  EXPECT_EQ(CountAudible(RenderFor(m, 4096)), 0);
}

TEST_F(MixerTest, ChangingTheClipPlaysTheNewOneFromItsStart) {
  Mixer m = MakeMixer();
  m.Sync(1, "dcLoop", 1, PlayState::kPlaying, true, 1.0f, 1.0f);
  RenderFor(m, kRate / 3);
  // The play count stays at 1, so the changed clip id must be enough to restart.
  m.Sync(1, "tone", 1, PlayState::kPlaying, false, 1.0f, 1.0f);
  const auto out = RenderFor(m, 2 * kRate);
  // Leaving 1000 frames off each end avoids the old clip's fade and the new clip's end. The 46000
  // frames between hold about 958 cycles of 48, and the expected value works out as 1916
  // crossings.
  EXPECT_NEAR(ZeroCrossings(out, 1000, kRate - 1000), 2 * (kRate - 2000) / 48, 4);
  EXPECT_FALSE(m.Status(1).playing);
}

struct VolumeCase {
  float volume;
  float master;
};
class MixerVolumeTest : public MixerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(MixerVolumeTest, ScalesTheVoice) {
  const VolumeCase c = GetParam();
  Mixer m = MakeMixer();
  m.SetMasterVolume(c.master);
  m.Sync(1, "dcLoop", 1, PlayState::kPlaying, true, c.volume, 1.0f);
  const auto out = RenderFor(m, kRate / 2);
  // The last sample is used so that any ramp has settled. Volume 1 with master 0.25 gives 0.125,
  // and volume 3 counts as 1 and gives 0.5.
  EXPECT_NEAR(out.back(), 0.5f * std::min(c.volume, 1.0f) * c.master, 1e-4f);  // volume tops out at 1
}

INSTANTIATE_TEST_SUITE_P(Volumes, MixerVolumeTest,
                         ::testing::Values(VolumeCase{1, 1}, VolumeCase{0.5f, 1}, VolumeCase{1, 0.25f},
                                           VolumeCase{0, 1}, VolumeCase{1, 0}, VolumeCase{3, 1}));

TEST_F(MixerTest, VolumeChangesLiveWithoutAStep) {
  Mixer m = MakeMixer();
  m.Sync(1, "dcLoop", 1, PlayState::kPlaying, true, 1.0f, 1.0f);
  RenderFor(m, 1024);
  m.Sync(1, "dcLoop", 1, PlayState::kPlaying, true, 0.2f, 1.0f);
  const auto out = RenderFor(m, 512, 512);
  // The level drops from 0.5 to 0.1. A limit of 0.01 per frame forces the change to take at least
  // 40 frames, and the last sample must have arrived within the same buffer.
  for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LT(std::abs(out[i] - out[i - 1]), 0.01f);
  EXPECT_NEAR(out.back(), 0.1f, 1e-3f);
}

TEST_F(MixerTest, ManyLoudVoicesNeverClip) {
  Mixer m = MakeMixer(2);
  for (std::uint64_t v = 0; v < 60; ++v) {
    // The thirty steady voices alone add up to 15, far over full scale. The pitches are spread so
    // that the tones do not run in step.
    m.Sync(v, v % 2 ? "toneLoop" : "dcLoop", 1, PlayState::kPlaying, true, 1.0f, 1.0f + 0.01f * v);
  }
  const auto out = RenderFor(m, kRate);
  // Must come before the peak checks: Peak would pass over a NaN, because comparing with one is
  // false and the old maximum stays.
  for (float s : out) ASSERT_TRUE(std::isfinite(s));
  EXPECT_LT(Peak(out.data(), out.size()), 1.0f);
  // Guards against keeping the peak down by muting the mix.
  EXPECT_GT(Peak(out.data(), out.size()), 0.5f);
}

TEST_F(MixerTest, UnknownClipIsReportedAndSilent) {
  Mixer m = MakeMixer();
  // Sync returns false, yet the source is remembered: Status tells it apart from source 2, which
  // was not synced at all.
  EXPECT_FALSE(m.Sync(1, "noSuchClip", 1, PlayState::kPlaying, false, 1.0f, 1.0f));
  EXPECT_EQ(CountAudible(RenderFor(m, 2048)), 0);
  EXPECT_FALSE(m.Status(1).playing);
  EXPECT_TRUE(m.Status(1).known);
  EXPECT_FALSE(m.Status(2).known);
}

TEST_F(MixerTest, VoicesRunOutAndForgettingFreesThem) {
  Mixer m = MakeMixer();
  for (int v = 0; v < Mixer::kMaxVoices; ++v) {
    // A stopped source that has not played still holds a voice, so these use up the whole pool.
    ASSERT_TRUE(m.Sync(static_cast<std::uint64_t>(v), "dc", 0, PlayState::kStopped, false, 1.0f, 1.0f));
  }
  EXPECT_FALSE(m.Sync(9999, "dc", 1, PlayState::kPlaying, false, 1.0f, 1.0f));
  m.Forget(3);
  EXPECT_TRUE(m.Sync(9999, "dc", 1, PlayState::kPlaying, false, 1.0f, 1.0f));
  EXPECT_NEAR(CountAudible(RenderFor(m, 2 * kRate)), kRate, 2.0);
  m.ForgetAll();
  EXPECT_EQ(m.VoiceCount(), 0);
}

TEST_F(MixerTest, ForgettingAndReusingASlotInOneFrameStartsClean) {
  Mixer m = MakeMixer();
  m.Sync(1, "toneLoop", 1, PlayState::kPlaying, true, 1.0f, 1.0f);
  RenderFor(m, 4096);
  m.Forget(1);
  m.Sync(2, "dc", 1, PlayState::kPlaying, false, 1.0f, 1.0f);  // may take the same slot
  const auto out = RenderFor(m, 2 * kRate);
  EXPECT_NEAR(out[kRate / 2], 0.5f, 2e-3f);  // the limiter may still be recovering from the overlap
  // Exactly zero at the end means the one-shot did not take over the loop flag of the tone that
  // was forgotten.
  EXPECT_EQ(std::abs(out.back()), 0.0f);
}

TEST_F(MixerTest, StereoOutputCarriesMonoClipsOnBothSides) {
  Mixer m = MakeMixer(2);
  m.Sync(1, "dcLoop", 1, PlayState::kPlaying, true, 1.0f, 1.0f);
  const auto out = RenderFor(m, 1024);
  ASSERT_EQ(out.size(), 2048u);
  // Samples 2000 and 2001 are the left and right side of frame 1000.
  EXPECT_NEAR(out[2000], 0.5f, 1e-4f);
  EXPECT_NEAR(out[2001], 0.5f, 1e-4f);
}

// The game thread syncs while the audio thread renders; afterwards everything
// that was stopped is silent and nothing was torn.
TEST_F(MixerTest, SyncingWhileRenderingOnAnotherThread) {
  Mixer m = MakeMixer(2);
  std::atomic<bool> done{false};
  std::atomic<bool> bad{false};
  std::thread audio([&] {
    std::vector<float> buf(256 * 2);
    while (!done) {
      m.Render(buf.data(), 256);
      for (float s : buf) {
        // Failures are noted in a flag and checked after the join, so the test thread does the
        // reporting.
        if (!std::isfinite(s) || std::abs(s) >= 1.0f) bad = true;
      }
    }
  });
  for (std::uint32_t frame = 1; frame <= 3000; ++frame) {
    for (std::uint64_t v = 0; v < 20; ++v) {
      const auto state = (frame + v) % 7 == 0 ? PlayState::kPaused : PlayState::kPlaying;
      // The count goes up every ten frames, which restarts the clips while others pause, resume
      // and change pitch. Frame 25, for example, passes count 2.
      m.Sync(v, v % 3 ? "toneLoop" : "dc", frame / 10, state, v % 2 == 0, 0.8f, 0.9f + 0.01f * (frame % 30));
    }
    if (frame % 100 == 0) m.Forget(frame % 20);
  }
  for (std::uint64_t v = 0; v < 20; ++v) m.Sync(v, "toneLoop", 0, PlayState::kStopped, true, 1.0f, 1.0f);
  // The wait covers at least three more buffers: one may have been under way during the last Sync,
  // and the voices need another to fade. It has to end before done is set, since the audio thread
  // alone moves the counter here.
  const auto settled = m.RenderedFrames() + 2 * 256;
  while (m.RenderedFrames() < settled + 256) std::this_thread::yield();
  done = true;
  // Joined before the final RenderFor, so that two threads do not render from the mixer at once.
  audio.join();
  EXPECT_FALSE(bad);
  EXPECT_EQ(Peak(RenderFor(m, 1024).data(), 2048), 0.0f);
}

}  // namespace
}  // namespace sound
