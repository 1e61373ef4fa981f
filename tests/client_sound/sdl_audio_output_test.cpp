/*
 * Opens an audio output over a mixer with one looping tone and watches the mixer's frame counter,
 * which must climb while the device runs, hold while it is paused and stay put once the output is
 * destroyed.
 */
#include "client/sound/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "sound_test_support.h"

namespace sound {
namespace {

// Runs on SDL's dummy driver (SDL_AUDIODRIVER=dummy): the device thread
// pulls the mix like real hardware would.
TEST(SdlAudioOutputTest, TheDevicePullsTheMixUntilClosed) {
  const Clip tone = testing::SineClip("tone", 440.0f, 0.3f, 48000, true);
  Mixer mixer(48000, 2, [&tone](std::string_view id) { return id == "tone" ? &tone : nullptr; });
  mixer.Sync(1, "tone", 1, PlayState::kPlaying, true, 1.0f, 1.0f);
  std::string error;
  auto output = SdlAudioOutput::Open(mixer, &error, 256);
  ASSERT_NE(output, nullptr) << error;
  EXPECT_GT(output->BufferFrames(), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Stops as soon as 4096 frames are through; the deadline keeps a silent device from hanging the
  // test.
  while (mixer.RenderedFrames() < 4096 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_GE(mixer.RenderedFrames(), 4096u);
  EXPECT_GT(mixer.Status(1).seconds, 0.0);

  output->SetPaused(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Read after a short sleep, so that a buffer already under way at the pause can finish first.
  const auto held = mixer.RenderedFrames();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(mixer.RenderedFrames(), held) << "a paused device asks for nothing";
  output.reset();
  const auto closed = mixer.RenderedFrames();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mixer.RenderedFrames(), closed);
}

}  // namespace
}  // namespace sound
