/*
 * Checks the engine's random numbers by drawing many values from fixed seeds, so that each run
 * sees the same sequence and a failure can be repeated. Covered are whole-number ranges with and
 * without their end, real ranges, and the sequence a seed stands for.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// The widest counted range, 0 to 360, gets four times this many draws, about 44 for each of its
// 361 values, so a value that stays away is hardly chance.
constexpr int kDraws = 4000;

TEST(RandomRanges, WholeNumbersIncludeBothEnds) {
  struct Case {
    int a, b, low, high;
  };
  // Arguments first, then the bounds expected. {5, 2} has its ends swapped and still draws 2 to 5.
  const Case cases[] = {{0, 4, 0, 4}, {19, 21, 19, 21}, {0, 360, 0, 360}, {-3, 3, -3, 3}, {7, 7, 7, 7}, {5, 2, 2, 5}};
  platform::Random r(7);
  for (const auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < kDraws * 4; ++i) {
      int v = r.Range(c.a, c.b);
      ASSERT_GE(v, c.low) << c.a << ".." << c.b;
      ASSERT_LE(v, c.high) << c.a << ".." << c.b;
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1)
        << "every value is drawn, ends included: " << c.a << ".." << c.b;
  }
}

TEST(RandomRanges, ExclusiveRangesNeverReachTheirEnd) {
  platform::Random r(7);
  std::set<int> seen;
  for (int i = 0; i < kDraws; ++i) {
    int v = r.RangeExclusive(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(r.RangeExclusive(4, 4), 4) << "an empty range gives its start";
  // An end below the start counts as empty too.
  EXPECT_EQ(r.RangeExclusive(4, 1), 4);
  EXPECT_EQ(r.RangeExclusive(4, 5), 4);
}

TEST(RandomRanges, TheWidestWholeRangeDoesNotOverflow) {
  platform::Random r(3);
  int negative = 0, positive = 0;
  for (int i = 0; i < 200; ++i) {
    // This range holds 2^32 values, so a width computed as high - low + 1 in 32 bits would wrap to
    // 0.
    const int v = r.Range(INT32_MIN, INT32_MAX);
    (v < 0 ? negative : positive) += 1;
    const int w = r.Range(INT32_MAX - 1, INT32_MAX);
    ASSERT_GE(w, INT32_MAX - 1);
  }
  EXPECT_GT(negative, 50);
  EXPECT_GT(positive, 50);
}

TEST(RandomRanges, RealsStayInsideTheClosedRange) {
  platform::Random r(11);
  // Both start beyond the opposite end of the range, so the first draw replaces them.
  float low = 2, high = 0;
  for (int i = 0; i < kDraws; ++i) {
    float v = r.Value(0.8f, 1.2f);
    ASSERT_GE(v, 0.8f);
    ASSERT_LE(v, 1.2f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_LT(low, 0.81f);
  EXPECT_GT(high, 1.19f);
  EXPECT_EQ(r.Value(0.5f, 0.5f), 0.5f);
}

TEST(RandomRanges, ASeedGivesTheSameSequenceAgain) {
  platform::Random a(42), b(1);
  // b began with another seed, so equal draws show that Seed leaves nothing of the earlier state.
  b.Seed(42);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
  // Pinned: the mapping from the generator's bits is our own, so a seed is
  // the same duel on every standard library.
  platform::Random pinned(1);
  int first[5];
  for (int& v : first) v = pinned.Range(0, 99);
  EXPECT_EQ((std::vector<int>(first, first + 5)), (std::vector<int>{28, 62, 30, 46, 84}));
}

}  // namespace
