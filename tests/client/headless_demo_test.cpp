// `duel --headless`: the player bot plays a whole match in the arena and
// every exchange is told.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/script_runner.h"

namespace {

TEST(HeadlessDemo, TheBotPlaysAMatchToItsEnd) {
  const auto r = testing_support::RunScript("", {"--headless", "--seed", "5"});
  ASSERT_EQ(r.exitCode, 0) << r.out;
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.front(), "demo: a bot duels the computer in the Arena scene");
  EXPECT_EQ(r.lines.back(), "demo over");
  // Matches by prefix, so the two leading spaces of a strike line are part of the match and an
  // indented line never counts as a round.
  const auto count = [&](const std::string& start) {
    return std::count_if(r.lines.begin(), r.lines.end(), [&](const std::string& l) { return l.starts_with(start); });
  };
  EXPECT_GE(count("round "), 3) << "three hit points take three rounds at least\n" << r.out;
  EXPECT_EQ(count("round "), count("  strike! you attack "));
  EXPECT_EQ(count("you win the match") + count("you lose the match"), 1) << r.out;
  // Such a line would also match the shorter prefix in the equality above and pass there, so it
  // needs its own count of zero.
  EXPECT_EQ(count("  strike! you attack nothing"), 0) << "the bot always attacks\n" << r.out;
  EXPECT_EQ(count("error: "), 0) << r.out;
}

}  // namespace
