/*
 * Checks 2D trigger collisions on a running test engine. Objects get a circle or box collider,
 * frames are run, and a recorder component on the same object notes the other side's tag when an
 * enter event arrives. The tests move, hide, copy or destroy objects between frames and then
 * compare the recorded tags, so a change needs a call to Frames before its effect can be read. Two
 * tests ask Overlaps directly instead, which checks the geometry apart from the event handling.
 */
#include "platform/physics/collider2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_test.h"

namespace {

// Notes the tags of what its object's colliders touch.
class Toucher : public platform::Behaviour<Toucher> {
 public:
  static constexpr const char* kTypeName = "ColliderTestToucher";
  void OnTriggerEnter2D(platform::Collider2D& other) override { touched.push_back(other.gameObject().tag()); }
  std::vector<std::string> touched;
};

class Triggers : public testing_support::GameTest {
 protected:
  // The tag doubles as the object's name, so a recorded tag tells which object was met.
  platform::GameObject& Body(const std::string& tag, platform::Collider2D shape, float x) {
    auto& o = E().CreateObject(tag);
    o.SetTag(tag);
    o.localPosition = {x, 0, 0};
    o.AddComponent<platform::Collider2D>(shape);
    return o;
  }
};

TEST_F(Triggers, AnEntryFiresOnceOnBothSidesUntilTheyPartAndMeetAgain) {
  auto& player = Body("Player", platform::Collider2D::Circle(1), 0);
  auto& node = Body("Node", platform::Collider2D::Box(2, 2), 5);
  auto& p = player.AddComponent<Toucher>();
  auto& n = node.AddComponent<Toucher>();
  Frames(1);
  EXPECT_TRUE(p.touched.empty());

  player.localPosition.x = 3.5f;  // circle reaches the box's edge at 4
  // The overlap lasts for three frames, yet one tag is expected: an event raised per frame would
  // leave three.
  Frames(3);
  EXPECT_EQ(p.touched, (std::vector<std::string>{"Node"}));
  EXPECT_EQ(n.touched, (std::vector<std::string>{"Player"}));

  player.localPosition.x = 0;
  // This frame lets the engine see the pair apart. Without it, 4.5 would merely continue the old
  // contact.
  Frames(1);
  player.localPosition.x = 4.5f;
  Frames(2);
  EXPECT_EQ(p.touched.size(), 2u) << "a new entry after parting";
}

TEST_F(Triggers, AColliderShownAgainWhileOverlappingEntersAgain) {
  auto& player = Body("Player", platform::Collider2D::Circle(1), 0);
  auto& node = Body("Node", platform::Collider2D::Circle(1), 1);
  auto& p = player.AddComponent<Toucher>();
  Frames(2);
  ASSERT_EQ(p.touched.size(), 1u);
  node.SetActive(false);
  Frames(1);
  node.SetActive(true);
  Frames(2);
  EXPECT_EQ(p.touched.size(), 2u) << "showing a node under the player is a new entry";
}

TEST_F(Triggers, ShapesOverlapByTheirGeometry) {
  struct Case {
    platform::Collider2D a, b;
    float bx, by;
    bool touching;
  };
  using C = platform::Collider2D;
  // The cases sit close to each limit, and exact contact counts: two unit circles touch at 2.0.
  // For the circle and box, the box's near corner is at (0.7, 0.7), 0.99 from the centre, and then
  // at (0.8, 0.8), 1.13 away. Bounding boxes would still overlap there, so the last case demands a
  // true corner test.
  const Case cases[] = {
      {C::Circle(1), C::Circle(1), 2.0f, 0, true},    {C::Circle(1), C::Circle(1), 2.01f, 0, false},
      {C::Box(2, 2), C::Box(2, 2), 2.0f, 1.9f, true}, {C::Box(2, 2), C::Box(2, 2), 2.1f, 0, false},
      {C::Circle(1), C::Box(2, 2), 1.7f, 1.7f, true}, {C::Circle(1), C::Box(2, 2), 1.8f, 1.8f, false},
  };
  for (const auto& k : cases) {
    auto& a = E().CreateObject("a").AddComponent<C>(k.a);
    auto& bo = E().CreateObject("b");
    bo.localPosition = {k.bx, k.by, 0};
    auto& b = bo.AddComponent<C>(k.b);
    EXPECT_EQ(a.Overlaps(b), k.touching) << k.bx << "," << k.by;
    // Asked both ways round, since a circle against a box takes different shapes on its two sides.
    EXPECT_EQ(b.Overlaps(a), k.touching) << k.bx << "," << k.by;
  }
}

TEST_F(Triggers, HiddenSolidAndRemovedCollidersRaiseNothing) {
  auto& a = Body("A", platform::Collider2D::Circle(1), 0);
  auto& b = Body("B", platform::Collider2D::Circle(1), 0.5f);
  auto& ta = a.AddComponent<Toucher>();
  b.SetActive(false);
  Frames(2);
  EXPECT_TRUE(ta.touched.empty());

  a.GetComponent<platform::Collider2D>()->isTrigger = false;
  b.GetComponent<platform::Collider2D>()->isTrigger = false;
  b.SetActive(true);
  Frames(2);
  EXPECT_TRUE(ta.touched.empty()) << "two solid colliders are no trigger";

  b.GetComponent<platform::Collider2D>()->isTrigger = true;
  // Destroyed before a frame has run with the flag set, so the pair must be dropped without an
  // event.
  E().Destroy(b);
  Frames(2);
  EXPECT_TRUE(ta.touched.empty());
}

TEST_F(Triggers, ACopiedColliderTakesPartLikeItsTemplate) {
  // At 50 the original is out of the player's reach, so the tag can only come from the copy.
  auto& original = Body("Coin", platform::Collider2D::Circle(1), 50);
  Frames(1);
  auto& copy = E().Instantiate(original);
  copy.localPosition = {0, 0, 0};
  auto& player = Body("Player", platform::Collider2D::Circle(1), 0.5f);
  auto& toucher = player.AddComponent<Toucher>();
  Frames(1);
  EXPECT_EQ(toucher.touched, (std::vector<std::string>{"Coin"}));
}

TEST_F(Triggers, AChildColliderIsPlacedByItsParentAndOffset) {
  auto& parent = E().CreateObject("parent");
  parent.localPosition = {10, 0, 0};
  auto& child = E().CreateObject("child", &parent);
  auto& c = child.AddComponent<platform::Collider2D>(platform::Collider2D::Circle(0.5f));
  // The centre is at 10 + 1 = 11, which is 0.9 from the other circle and within the radii's sum of
  // 1. Leaving out the offset would make the gap 1.9.
  c.offset = {1, 0, 0};
  auto& other = Body("Other", platform::Collider2D::Circle(0.5f), 11.9f);
  EXPECT_TRUE(c.Overlaps(*other.GetComponent<platform::Collider2D>()));
}

}  // namespace
