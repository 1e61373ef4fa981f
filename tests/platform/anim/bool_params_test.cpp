/*
 * Checks that one BoolParams can drive two animators in turn, writing named flags to the right
 * parameters of each.
 */
#include "platform/anim/bool_params.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "support/game_test.h"

namespace {

class BoolParamsTest : public testing_support::GameTest {};

TEST_F(BoolParamsTest, EachAnimatorDrivenGetsItsOwnNamesResolved) {
  constexpr const char* kNames[2] = {"go", "stop"};
  auto& first = E().CreateObject("first").AddComponent<platform::Animator>();
  auto& second = E().CreateObject("second").AddComponent<platform::Animator>();
  second.SetBool("unrelated", true);  // its slots differ from the first's
  platform::BoolParams params;

  const bool goOnly[2] = {true, false};
  // Values pair with names by position: go becomes true and stop false.
  params.Push(&first, kNames, goOnly);
  EXPECT_TRUE(first.GetBool("go"));
  EXPECT_FALSE(first.GetBool("stop"));

  const bool stopOnly[2] = {false, true};
  // Indices kept from the first animator would be wrong here, because unrelated was set on this
  // one beforehand.
  params.Push(&second, kNames, stopOnly);
  EXPECT_TRUE(second.GetBool("stop") && !second.GetBool("go"));
  EXPECT_TRUE(second.GetBool("unrelated"));
  EXPECT_TRUE(first.GetBool("go")) << "the first animator keeps what it was given";
  params.Push(nullptr, kNames, goOnly);  // no animator: nothing to do
}

}  // namespace
