/*
 * Checks a button that calls operations by name on the targets bound to it. The fixture binds Ping
 * on one recorder and then Pong on another, and both write to one shared log, so the log shows
 * which calls a press made and in what order. Press returns whether it called anything.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/recorder.h"
#include "support/game_test.h"

namespace {

using engine_testing::NewLog;
using engine_testing::Recorder;
using Lines = std::vector<std::string>;

class ButtonTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    target = &E().CreateObject("menu").AddComponent<Recorder>(log);
    other = &E().CreateObject("other").AddComponent<Recorder>(log);
    auto& o = E().CreateObject("playButton");
    button = &o.AddComponent<platform::Button>(*target, "Ping");
    button->OnClick(*other, "Pong");
    // Drops whatever the recorders wrote during setup, so the log holds the test's own calls.
    log->clear();
  }
  engine_testing::Log log = NewLog();
  Recorder* target = nullptr;
  Recorder* other = nullptr;
  platform::Button* button = nullptr;
};

TEST_F(ButtonTest, APressCallsEveryBindingInOrder) {
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(*log, (Lines{"menu.Ping", "other.Pong"}));
  EXPECT_EQ(button->BoundOperations(), (Lines{"Ping", "Pong"}));
  EXPECT_GE(button->lastPressTime, 0);
}

TEST_F(ButtonTest, AHiddenOrLockedButtonDoesNothing) {
  button->interactable = false;
  EXPECT_FALSE(button->Press());
  // Undone before the next condition is tried, so each refusal has a single cause.
  button->interactable = true;
  button->gameObject().SetActive(false);
  EXPECT_FALSE(button->Press());
  button->gameObject().SetActive(true);
  E().Destroy(button->gameObject());
  // No frame has run since Destroy, so the object is still there, merely marked to go.
  EXPECT_FALSE(button->Press()) << "nor one that is being destroyed";
  EXPECT_TRUE(log->empty());
}

TEST_F(ButtonTest, ABindingToAGoneTargetIsSkipped) {
  E().Destroy(target->gameObject());
  Frames(1);
  log->clear();
  // One live binding is enough for the press to count as done.
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(*log, (Lines{"other.Pong"}));
  E().Destroy(other->gameObject());
  Frames(1);
  EXPECT_FALSE(button->Press()) << "nothing left to call";
}

TEST_F(ButtonTest, AWrongNameIsReportedWhenBoundNotWhenTapped) {
  EXPECT_FALSE(button->OnClick(*target, "Pingg"));
  auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "button bound to unknown operation Pingg of Recorder on menu");
  EXPECT_TRUE(button->Press());
  // The two bindings from the setup still run, and the refused one has added nothing.
  EXPECT_EQ(log->size(), 2u);
}

}  // namespace
