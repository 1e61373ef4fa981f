/*
 * Drives a real engine through the life of its game objects: copying a subtree, destroying,
 * searching, reparenting and lifting to the root. The tests hang Recorder components on objects
 * and hand them the fixture's one log, so callbacks from several objects can be compared as a
 * single ordered list. Destruction shows in two steps, because an object marked by Destroy stays
 * readable until a frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "recorder.h"
#include "support/game_test.h"

namespace {

using engine_testing::Log;
using engine_testing::NewLog;
using engine_testing::Recorder;
using Lines = std::vector<std::string>;

// A component that cannot be copied: Instantiate reports it and goes on.
class Unique : public platform::Behaviour<Unique> {
 public:
  static constexpr const char* kTypeName = "ObjectsTestUnique";
  Unique() = default;
  Unique(const Unique&) = delete;
};

// gtest builds a new fixture for each test, so the log starts empty every time.
class Objects : public testing_support::GameTest {
 protected:
  Log log = NewLog();
};

TEST_F(Objects, InstantiateCopiesTheWholeSubtreeWithComponents) {
  auto& original = E().CreateObject("enemy");
  original.SetTag("Enemy");
  original.localPosition = {10, 20, 0};
  original.rotationZ = 45;
  auto& recorder = original.AddComponent<Recorder>(log);
  recorder.countdown = 3.5f;
  auto& weapon = E().CreateObject("weapon", &original);
  weapon.localPosition = {1, 2, 0};
  weapon.AddComponent<Recorder>(log);
  auto& hidden = E().CreateObject("hidden", &original);
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>(log);
  // Whatever building the original wrote is dropped, so that the exact comparison below sees the
  // copy's callbacks alone.
  log->clear();

  auto& copy = E().Instantiate(original);
  EXPECT_NE(&copy, &original);
  EXPECT_EQ(copy.name(), "enemy");
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_EQ(copy.localPosition, (platform::Vec3{10, 20, 0}));
  EXPECT_EQ(copy.rotationZ, 45);
  auto* copiedRecorder = copy.GetComponent<Recorder>();
  ASSERT_NE(copiedRecorder, nullptr);
  EXPECT_NE(copiedRecorder, &recorder);
  EXPECT_FLOAT_EQ(copiedRecorder->countdown, 3.5f) << "fields are copied";
  EXPECT_EQ(&copiedRecorder->gameObject(), &copy);
  ASSERT_EQ(copy.children().size(), 2u);
  EXPECT_EQ(copy.children()[0]->name(), "weapon");
  // The weapon sits at (1, 2) under a parent at (10, 20) and is expected at the plain sum (11,
  // 22): the parent's rotationZ of 45 does not turn the child's offset.
  EXPECT_EQ(copy.children()[0]->WorldPosition(), (platform::Vec3{11, 22, 0}));
  EXPECT_FALSE(copy.children()[1]->activeSelf()) << "a hidden child stays hidden";
  // The hidden child carries a Recorder too, yet adds no line. The parent comes before its child,
  // and each object is enabled straight after its own Awake.
  EXPECT_EQ(*log, (Lines{"enemy.Awake", "enemy.OnEnable", "weapon.Awake", "weapon.OnEnable"}))
      << "the active part of the copy wakes at once, fresh";

  E().Destroy(original);
  Frames(1);
  EXPECT_EQ(E().Find("enemy"), &copy) << "the copy lives on its own";
  // One frame has run since the copying, so the counter goes from the copied 0 to 1.
  EXPECT_EQ(copiedRecorder->updates, 1);
}

TEST_F(Objects, AnInactiveTemplateGivesASleepingCopy) {
  auto& original = E().CreateObject("template");
  original.SetActive(false);
  original.AddComponent<Recorder>(log);
  auto& parent = E().CreateObject("parent");
  // The parent is active, so it is the inactive flag taken over from the template that holds back
  // Awake.
  auto& copy = E().Instantiate(original, &parent);
  EXPECT_EQ(copy.parent(), &parent);
  EXPECT_TRUE(log->empty());
  copy.SetActive(true);
  EXPECT_EQ(*log, (Lines{"template.Awake", "template.OnEnable"}));
}

TEST_F(Objects, AComponentThatCannotBeCopiedIsReported) {
  auto& original = E().CreateObject("one");
  original.AddComponent<Unique>();
  original.AddComponent<Recorder>(log);
  auto& copy = E().Instantiate(original);
  EXPECT_EQ(copy.GetComponent<Unique>(), nullptr);
  // The Recorder was added after Unique and still arrives: one component that fails costs neither
  // the object nor the components behind it.
  EXPECT_NE(copy.GetComponent<Recorder>(), nullptr);
  auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "component ObjectsTestUnique on one cannot be copied");
}

TEST_F(Objects, StaleReferencesReadEmptyAfterDestroy) {
  auto& o = E().CreateObject("o");
  auto& r = o.AddComponent<Recorder>(log);
  platform::Ref<platform::GameObject> objectRef(o);
  platform::Ref<Recorder> componentRef(r);
  platform::Ref<Recorder> copyOfRef = componentRef;
  E().Destroy(o);
  EXPECT_TRUE(objectRef) << "still there until the end of the frame";
  EXPECT_TRUE(o.PendingDestroy());
  // The component counts as disabled at once, although the references still resolve until the
  // frame ends.
  EXPECT_FALSE(r.IsActiveAndEnabled());
  E().Destroy(o);  // twice is harmless
  Frames(1);
  EXPECT_FALSE(objectRef);
  EXPECT_EQ(componentRef.get(), nullptr);
  EXPECT_EQ(copyOfRef.operator->(), nullptr);
  // A reference whose target is gone compares equal to one that never had a target.
  EXPECT_TRUE(componentRef == platform::Ref<Recorder>());
}

TEST_F(Objects, FindAndFindFirstSearchActiveObjectsInSceneOrder) {
  auto& a = E().CreateObject("a");
  auto& inner = E().CreateObject("target", &a);
  auto& outer = E().CreateObject("target");
  auto& first = inner.AddComponent<Recorder>(log);
  auto& second = outer.AddComponent<Recorder>(log);
  // The name exists twice. inner is a child of the first root, so the walk meets it before it
  // reaches outer, the second root.
  EXPECT_EQ(E().Find("target"), &inner) << "depth first";
  EXPECT_EQ(E().FindFirst<Recorder>(), &first);
  EXPECT_EQ(E().FindFirstOfTypeName("Recorder"), &first);

  // Hiding a hides inner with it, so the searches move on to outer. Passing true to Find takes
  // inactive objects in again.
  a.SetActive(false);
  EXPECT_EQ(E().Find("target"), &outer);
  EXPECT_EQ(E().Find("target", true), &inner);
  EXPECT_EQ(E().FindFirst<Recorder>(), &second);
  EXPECT_EQ(E().FindFirstOfTypeName("NoSuchType"), nullptr);

  // No frame runs after this: the pending mark alone takes outer out of the searches, and inner is
  // still hidden, so nothing is left to find.
  E().Destroy(outer);
  EXPECT_EQ(E().FindFirst<Recorder>(), nullptr) << "a destroyed object is not found";
  EXPECT_EQ(E().Find("target"), nullptr);
}

TEST_F(Objects, ReparentingFollowsActivation) {
  auto& hiddenParent = E().CreateObject("hiddenParent");
  hiddenParent.SetActive(false);
  auto& o = E().CreateObject("o");
  o.AddComponent<Recorder>(log);
  log->clear();
  o.SetParent(&hiddenParent);
  EXPECT_FALSE(o.activeInHierarchy());
  EXPECT_EQ(*log, (Lines{"o.OnDisable"}));
  o.SetParent(nullptr);
  EXPECT_EQ(log->back(), "o.OnEnable");
  o.SetParent(&o);  // a cycle is refused
  EXPECT_EQ(o.parent(), nullptr);
}

TEST_F(Objects, DontDestroyOnLoadLiftsAnObjectToTheRoot) {
  auto& parent = E().CreateObject("parent");
  auto& child = E().CreateObject("child", &parent);
  E().DontDestroyOnLoad(child);
  EXPECT_EQ(child.parent(), nullptr);
  // The lifted object goes behind the existing roots, here after its former parent.
  EXPECT_EQ(E().Roots().back().get(), &child);
}

}  // namespace
