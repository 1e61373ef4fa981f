// Every clip of the catalogue played through the mixer offline, as the game
// would: at pitch 1 and at the extremes of the random pitch of PlaySFXAdjusted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "client/sound/mixer.h"
#include "sound_test_support.h"

namespace sound {
namespace {

using testing::ExpectedIds;
using testing::Peak;
using testing::SharedCatalogue;

// Matches the clips' own 48000 Hz, so only pitch changes how many frames a clip takes to play.
constexpr int kRate = 48000;
constexpr int kBuffer = 512;

class MixerCueTest : public ::testing::TestWithParam<std::tuple<std::string, float>> {};

TEST_P(MixerCueTest, PlaysAudiblyUnclippedForTheResampledLength) {
  const auto& [id, pitch] = GetParam();
  const Clip* clip = SharedCatalogue().Find(id);
  ASSERT_NE(clip, nullptr);
  Mixer m(kRate, 2, [](std::string_view want) { return SharedCatalogue().Find(want); });
  ASSERT_TRUE(m.Sync(1, id, 1, PlayState::kPlaying, clip->loop, 1.0f, pitch));
  // Pitch scales the reading speed: a clip of 48000 frames takes 60000 output frames at 0.8 and
  // 40000 at 1.2.
  const double expected = static_cast<double>(clip->Frames()) / pitch;
  // The extra half second lets a one-shot run out and stop, and carries a loop past its join into
  // a second pass.
  const int total = static_cast<int>(expected) + kRate / 2;
  std::vector<float> out(static_cast<std::size_t>(total) * 2);
  for (int done = 0; done < total; done += kBuffer) {
    // Samples are interleaved stereo, so frame offsets are doubled; the last block is cut short to
    // stay inside the buffer.
    m.Render(out.data() + static_cast<std::size_t>(done) * 2, std::min(kBuffer, total - done));
  }
  const float peak = Peak(out.data(), out.size());
  EXPECT_LT(peak, 1.0f);
  EXPECT_GT(peak, 0.05f);
  int lastAudible = -1;
  for (int f = 0; f < total; ++f) {
    // Only the first channel of each frame is examined.
    if (std::abs(out[static_cast<std::size_t>(f) * 2]) > 1e-4f) lastAudible = f;
  }
  if (clip->loop) {
    EXPECT_TRUE(m.Status(1).playing);
    // A loop must still sound within the final 100 ms, which lies well after its first pass.
    EXPECT_GT(lastAudible, total - kRate / 10) << "still sounding after its first pass";
  } else {
    EXPECT_FALSE(m.Status(1).playing);
    EXPECT_LE(lastAudible, expected + 1);
    EXPECT_GE(lastAudible, 0.7 * expected) << "sounds for most of its length";
  }
}

std::vector<std::tuple<std::string, float>> Cases() {
  std::vector<std::tuple<std::string, float>> cases;
  for (const std::string& id : ExpectedIds()) {
    cases.emplace_back(id, 1.0f);
    // The prefix test keeps named clips, such as music, at pitch 1 only.
    if (id.rfind("sfx", 0) == 0 && id != "sfx29" && testing::ExpectedFor(id).kind == ClipKind::kEffect) {
      cases.emplace_back(id, 0.8f);
      cases.emplace_back(id, 1.2f);
    }
  }
  return cases;
}

// Test names may hold only letters, digits and underscores, so pitch 0.8 is written as _pitch80.
INSTANTIATE_TEST_SUITE_P(EveryClip, MixerCueTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  const float pitch = std::get<1>(info.param);
  return std::get<0>(info.param) + "_pitch" + std::to_string(static_cast<int>(std::lround(pitch * 100)));
});

}  // namespace
}  // namespace sound
