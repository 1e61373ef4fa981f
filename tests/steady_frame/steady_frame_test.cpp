// A steady frame of every played scene takes nothing from the heap: a phone's
// allocator never makes the duel stutter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/counting_allocator.h"
#include "support/online_steady.h"
#include "support/script_runner.h"
#include "support/steady_scenes.h"

namespace {

TEST(CountingAllocatorTest, CountsWhatThisThreadAllocates) {
  alloc_count::Start();
  auto kept = std::make_unique<std::vector<int>>(100);
  alloc_count::Stop();
  EXPECT_EQ(alloc_count::Current().allocations, 2u);
  EXPECT_GE(alloc_count::Current().bytes, 100 * sizeof(int));
}

class SteadyFrameTest : public testing::TestWithParam<std::string> {};

TEST_P(SteadyFrameTest, AllocatesNothing) {
  // Ten minutes of play: every phase of the scene comes round more than once.
  constexpr int kFrames = 36000;
  bench_support::SteadyScene scene(GetParam(), 11);
  std::uint64_t allocations = 0;
  int steady = 0, printed = 0;
  for (int i = 0; i < kFrames; ++i) {
    scene.Prepare();
    alloc_count::TraceStacks(printed < 20, 20 - printed);
    alloc_count::Start();
    const bool counted = scene.Step();
    alloc_count::Stop();
    // The stacks of an allocating steady frame say where to look.
    printed += alloc_count::FlushStacks(counted && alloc_count::Current().allocations > 0);
    if (!counted) continue;
    ++steady;
    allocations += alloc_count::Current().allocations;
  }
  alloc_count::TraceStacks(false);
  EXPECT_TRUE(scene.engine().Errors().empty()) << scene.engine().Errors().front();
  // Most of the play is steady; a scene that never settles would pass on nothing.
  EXPECT_GT(steady, kFrames / 2);
  EXPECT_EQ(allocations, 0u) << "over " << steady << " steady frames of " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyFrameTest, testing::ValuesIn(bench_support::SteadySceneNames()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Both devices of an online match, through a real relay and backend: the
// frames that met no network allocate nothing.
TEST(OnlineSteadyFrameTest, BothDevicesAllocateNothingBetweenNetworkEvents) {
  testing_support::TempDir folder;
  bench_support::OnlineSteadyPair pair(folder.path());
  // Two matches' worth at most (the bot pairs up within seconds).
  constexpr int kFrames = 60 * 60 * 4;
  std::uint64_t allocations[2] = {0, 0};
  int steady[2] = {0, 0}, printed = 0;
  for (int i = 0; i < kFrames && (pair.arenaVisits(0) < 2 || pair.arenaVisits(1) < 2); ++i) {
    pair.Frame(
        [&](int, bool mayCount, auto&& frame) {
          alloc_count::TraceStacks(mayCount && printed < 20, 20 - printed);
          alloc_count::Start();
          frame();
          alloc_count::Stop();
        },
        [&](int d, bool counted) {
          const auto made = alloc_count::Current().allocations;
          printed += alloc_count::FlushStacks(counted && made > 0);
          if (!counted) return;
          ++steady[d];
          allocations[d] += made;
        });
  }
  alloc_count::TraceStacks(false);
  for (int d = 0; d < 2; ++d) {
    EXPECT_TRUE(pair.engine(d).Errors().empty()) << pair.engine(d).Errors().front();
    EXPECT_GT(steady[d], 600) << "device " << d << " played few quiet frames in the arena";
    EXPECT_EQ(allocations[d], 0u) << "over " << steady[d] << " steady frames of device " << d;
  }
}

}  // namespace
