#include "relay/name_claims.h"

#include <gtest/gtest.h>

namespace relay {
namespace {

NameClaims::Claim Waiting(const std::string& name, std::int64_t deadlineMs) {
  NameClaims::Claim c;
  c.entry.name = name;
  c.named = true;
  c.deadlineMs = deadlineMs;
  return c;
}

TEST(NameClaims, EachClaimSettlesOnceByItsAnswerOrItsDeadline) {
  NameClaims claims;
  const std::uint64_t first = claims.NextId();
  claims.Add(Waiting("first", 500));
  const std::uint64_t second = claims.NextId();
  claims.Add(Waiting("second", 600));
  EXPECT_NE(first, second);
  EXPECT_TRUE(claims.Take(100).empty());

  claims.Answer(second, ClaimResult::kTaken);
  auto settled = claims.Take(100);
  ASSERT_EQ(settled.size(), 1u);
  EXPECT_EQ(settled[0].claim.entry.name, "second");
  EXPECT_EQ(settled[0].result, ClaimResult::kTaken);

  settled = claims.Take(500);
  ASSERT_EQ(settled.size(), 1u) << "a claim outlived its deadline";
  EXPECT_EQ(settled[0].claim.entry.name, "first");
  EXPECT_EQ(settled[0].result, ClaimResult::kUnavailable);

  // Answers that come too late, or twice, settle nothing again.
  claims.Answer(first, ClaimResult::kClaimed);
  claims.Answer(second, ClaimResult::kClaimed);
  claims.Add(Waiting("third", 2000));
  EXPECT_TRUE(claims.Take(1000).empty());
}

}  // namespace
}  // namespace relay
