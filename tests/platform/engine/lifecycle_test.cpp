/*
 * Follows components through creation, hiding, showing, disabling and destruction, and checks
 * which callbacks they get and in what order. A Recorder writes each callback to the log after its
 * object's name, and most checks compare the full log, so an extra callback fails as surely as a
 * missing one. Callbacks caused by a change to an object are written at once, while Start and
 * Update wait for Frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recorder.h"
#include "support/game_test.h"

namespace {

using engine_testing::Log;
using engine_testing::NewLog;
using engine_testing::Recorder;
using Lines = std::vector<std::string>;

// Creates one recorded object from its first Update.
struct Spawner : platform::Behaviour<Spawner> {
  static constexpr const char* kTypeName = "LifecycleSpawner";
  Log log;
  bool done = false;
  void Update() override {
    // Update runs every frame, so the flag keeps the spawner to a single object.
    if (done) return;
    done = true;
    engine().CreateObject("late").AddComponent<Recorder>(log);
  }
};

class Lifecycle : public testing_support::GameTest {
 protected:
  Log log = NewLog();
};

TEST_F(Lifecycle, CallbacksComeInOrderOverAWholeLife) {
  auto& o = E().CreateObject("a");
  o.AddComponent<Recorder>(log);
  EXPECT_EQ(*log, (Lines{"a.Awake", "a.OnEnable"})) << "an active object wakes at once";
  Frames(2);
  o.SetActive(false);
  Frames(1);  // no Update while hidden
  o.SetActive(true);
  Frames(1);
  // Showing the object again brings OnEnable but no second Awake or Start.
  EXPECT_EQ(*log, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable", "a.OnEnable",
                         "a.Update"}));
}

TEST_F(Lifecycle, AnInactiveObjectWakesOnItsFirstActivation) {
  auto& parent = E().CreateObject("parent");
  parent.SetActive(false);
  // The child is active in its own right; only the hidden parent holds back its Awake.
  auto& child = E().CreateObject("child", &parent);
  child.AddComponent<Recorder>(log);
  Frames(3);
  EXPECT_TRUE(log->empty()) << "nothing runs under a hidden parent";

  parent.SetActive(true);
  EXPECT_EQ(*log, (Lines{"child.Awake", "child.OnEnable"}));
  // Hidden and shown before its first frame, the child gets OnDisable and OnEnable although it has
  // not started; its one Start still follows.
  parent.SetActive(false);
  parent.SetActive(true);
  Frames(1);
  EXPECT_EQ(*log, (Lines{"child.Awake", "child.OnEnable", "child.OnDisable", "child.OnEnable", "child.Start",
                         "child.Update"}))
      << "Awake and Start happen once only";
}

TEST_F(Lifecycle, AComponentAddedDuringAFrameStartsOnTheNextOne) {
  auto& host = E().CreateObject("host");
  host.AddComponent<Spawner>().log = log;
  Frames(1);
  // The object is made during the updates, when the starts of this frame are over, so it wakes at
  // once but waits a frame for Start and Update.
  EXPECT_EQ(*log, (Lines{"late.Awake", "late.OnEnable"}));
  Frames(1);
  EXPECT_EQ(*log, (Lines{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(Lifecycle, UpdatesRunInSceneOrderDepthFirst) {
  auto& a = E().CreateObject("a");
  auto& b = E().CreateObject("b");
  // The recorders are added in the order a1, b, a, so the expected order can come only from the
  // hierarchy: a parent, then its children, then the next root.
  E().CreateObject("a1", &a).AddComponent<Recorder>(log);
  b.AddComponent<Recorder>(log);
  a.AddComponent<Recorder>(log);
  log->clear();
  Frames(2);
  EXPECT_EQ(*log, (Lines{"a.Start", "a1.Start", "b.Start", "a.Update", "a1.Update", "b.Update", "a.Update", "a1.Update",
                         "b.Update"}));
}

// The frame's lists are kept between frames: every kind of change to the
// hierarchy must reach the next frame's Update.
TEST_F(Lifecycle, EachFrameUpdatesTheHierarchyAsItStandsThen) {
  auto& a = E().CreateObject("a");
  auto& b = E().CreateObject("b");
  auto& hidden = E().CreateObject("hidden");
  hidden.SetActive(false);
  a.AddComponent<Recorder>(log);
  Frames(1);
  struct Step {
    const char* change;
    std::function<void()> apply;
    Lines updates;
  };
  // The steps build on each other, each starting from the hierarchy the one before left. After "a"
  // moves under "hidden" it updates after "b", because its new parent was created later.
  const Step steps[] = {
      {"a component added", [&] { b.AddComponent<Recorder>(log); }, {"b.Start", "a.Update", "b.Update"}},
      {"an object hidden", [&] { a.SetActive(false); }, {"b.Update"}},
      {"an object shown", [&] { a.SetActive(true); }, {"a.Update", "b.Update"}},
      {"moved under a hidden parent", [&] { a.SetParent(&hidden); }, {"b.Update"}},
      {"the parent shown", [&] { hidden.SetActive(true); }, {"b.Update", "a.Update"}},
      {"an object made",
       [&] { E().CreateObject("c").AddComponent<Recorder>(log); },
       {"c.Start", "b.Update", "a.Update", "c.Update"}},
      {"a copy made", [&] { E().Instantiate(b); }, {"b.Start", "b.Update", "a.Update", "c.Update", "b.Update"}},
      {"objects destroyed",
       [&] {
         // Destroying "hidden" takes "a" with it. The "b.Update" still expected comes from the
         // copy, which has the same name as the original.
         E().Destroy(hidden);
         E().Destroy(b);
       },
       {"c.Update", "b.Update"}},
  };
  for (const Step& step : steps) {
    step.apply();
    // Drops the Awake, OnEnable and OnDisable lines the change itself wrote, leaving only those of
    // the frame.
    log->clear();
    Frames(1);
    EXPECT_EQ(*log, step.updates) << step.change;
  }
}

TEST_F(Lifecycle, ADisabledComponentGetsNoUpdate) {
  auto& o = E().CreateObject("a");
  auto& r = o.AddComponent<Recorder>(log);
  Frames(1);
  r.enabled = false;
  Frames(3);
  EXPECT_EQ(r.updates, 1);
  r.enabled = true;
  Frames(1);
  // Updates missed while disabled are not made up: the count goes from 1 to 2, not to 5.
  EXPECT_EQ(r.updates, 2);
}

}  // namespace
