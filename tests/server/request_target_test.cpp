/*
 * Checks percent-decoding and the splitting of a request target into path and query. The split
 * leaves the path encoded but decodes the parameters, so path segments need a decoding step of
 * their own. A malformed escape gives an empty result, not partly decoded text.
 */
#include "server/request_target.h"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(RequestTargetTest, DecodesEscapesAndPlusOnlyWhereAsked) {
  EXPECT_EQ(PercentDecode("SHIKATSU%77ins", false), "SHIKATSUwins");
  // The plus that comes out of %2B must stay, so turning plus into space may not run over decoded
  // text.
  EXPECT_EQ(PercentDecode("a+b%2Bc", true), "a b+c");
  EXPECT_EQ(PercentDecode("a+b", false), "a+b");
  EXPECT_EQ(PercentDecode("%e6%97%a5", false), "\xE6\x97\xA5");
  for (const char* bad : {"%", "%4", "%zz", "ab%g1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(PercentDecode(bad, true).has_value());
  }
}

TEST(RequestTargetTest, SplitsPathAndQuery) {
  auto plain = SplitRequestTarget("/v1/leaderboards/A%20B");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->path, "/v1/leaderboards/A%20B");
  EXPECT_TRUE(plain->params.empty());

  auto query = SplitRequestTarget("/top?max=10&&start=%32&flag&max=3&name=a+b");
  ASSERT_TRUE(query);
  EXPECT_EQ(query->path, "/top");
  EXPECT_EQ(query->params.count("max"), 2u);
  EXPECT_EQ(query->params.find("max")->second, "10");  // the first one counts
  EXPECT_EQ(query->params.find("start")->second, "2");
  EXPECT_EQ(query->params.find("flag")->second, "");
  EXPECT_EQ(query->params.find("name")->second, "a b");

  EXPECT_FALSE(SplitRequestTarget("/top?max=%zz"));
}

}  // namespace
}  // namespace server
