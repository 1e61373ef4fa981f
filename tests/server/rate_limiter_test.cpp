/*
 * Exercises the limiter with time points made by hand, so no test sleeps or depends on the real
 * clock. The constructor's number acts both as the size of a bucket and as its refill per minute.
 */
#include "server/rate_limiter.h"

#include <gtest/gtest.h>

namespace server {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

int Allowed(RateLimiter& limiter, const std::string& address, RateLimiter::Clock::time_point at, int tries) {
  int allowed = 0;
  // All tries share one instant, so nothing refills between them and the sum counts what the
  // bucket let through.
  for (int i = 0; i < tries; ++i) allowed += limiter.Allow(address, at);
  return allowed;
}

TEST(RateLimiterTest, EachAddressHasABucketOfItsOwn) {
  RateLimiter limiter(3);
  const RateLimiter::Clock::time_point t0{seconds(1000)};
  EXPECT_EQ(Allowed(limiter, "10.0.0.1", t0, 5), 3);
  EXPECT_EQ(Allowed(limiter, "10.0.0.2", t0, 5), 3);
  EXPECT_EQ(Allowed(limiter, "::1", t0, 1), 1);
  EXPECT_FALSE(limiter.Allow("10.0.0.1", t0));
}

TEST(RateLimiterTest, BucketsRefillAtTheirRateAndHoldNoMoreThanTheirSize) {
  RateLimiter limiter(6);  // one login per 10 s
  const RateLimiter::Clock::time_point t0{seconds(1000)};
  EXPECT_EQ(Allowed(limiter, "a", t0, 6), 6);
  // At six a minute, 9 s bring back 0.9 of a login, too little; 10.5 s bring 1.05, enough for one
  // but not two.
  EXPECT_FALSE(limiter.Allow("a", t0 + milliseconds(9000)));
  EXPECT_TRUE(limiter.Allow("a", t0 + milliseconds(10500)));
  EXPECT_FALSE(limiter.Allow("a", t0 + milliseconds(10500)));
  // A long rest fills the bucket, but only to its size.
  EXPECT_EQ(Allowed(limiter, "a", t0 + seconds(3600), 10), 6);
}

TEST(RateLimiterTest, ZeroTurnsTheLimitOff) {
  RateLimiter limiter(0);
  EXPECT_EQ(Allowed(limiter, "a", RateLimiter::Clock::time_point{}, 1000), 1000);
}

}  // namespace
}  // namespace server
