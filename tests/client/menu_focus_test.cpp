/*
 * Tests moving a focus between menu buttons by direction and pressing the focused one. The fixture
 * lays out five buttons that all call one counter, so a press shows up as a hit. Walk moves the
 * focus, while Focused and Press look at the engine's present state, so hiding a button takes the
 * focus from it without another walk.
 */
#include "client/menu_focus.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "support/game_test.h"

namespace {

using client::Direction;

// A component with one operation, so the buttons have something to press.
class Counter : public platform::Behaviour<Counter> {
 public:
  static constexpr const char* kTypeName = "FocusTestCounter";
  void Hit() { ++hits; }
  // The buttons name their operation as a string, so this name must match the "Hit" given to them.
  static void Bind(platform::Binder<Counter>& b) { b.Op("Hit", &Counter::Hit); }
  int hits = 0;
};

class MenuFocusTest : public testing_support::GameTest {
 protected:
  // Two columns of two, and one button under them (nearer d than c):
  //   a b
  //   c d
  //    e
  void SetUp() override {
    auto& root = scenes::Place(E(), "root", nullptr);
    counter = &root.AddComponent<Counter>();
    for (const auto& [name, x, y] : {std::tuple{"a", 400.f, 200.f},
                                     {"b", 800.f, 200.f},
                                     {"c", 400.f, 350.f},
                                     {"d", 800.f, 350.f},
                                     {"e", 640.f, 500.f}}) {
      scenes::ButtonFor(E(), name, nullptr, *counter, "Hit", name, x, y);
    }
  }
  // Gives the focused button's name, "" without a focus, or "?" if the focus is on another button
  // or its box is not at the object's position. Local positions serve here because the five
  // buttons have no parent.
  std::string Focused() {
    const auto focused = focus.Focused(E());
    if (!focused) return "";
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      const auto* o = E().Find(name);
      if (o && o->localPosition.x == focused->box.x && o->localPosition.y == focused->box.y &&
          &focused->button->gameObject() == o)
        return name;
    }
    return "?";
  }
  Counter* counter = nullptr;
  client::MenuFocus focus;
};

TEST_F(MenuFocusTest, TheWalkGoesToTheNearestButtonThatWayAndStaysAtTheEdge) {
  // The first walk only places the focus: Down lands on a, not on c below it.
  focus.Walk(E(), Direction::kDown, std::nullopt);
  EXPECT_EQ(Focused(), "a") << "a walk starts at the top";
  const std::pair<Direction, const char*> steps[] = {
      {Direction::kRight, "b"}, {Direction::kRight, "b"}, {Direction::kDown, "d"}, {Direction::kDown, "e"},
      {Direction::kUp, "d"},    {Direction::kLeft, "c"},  {Direction::kLeft, "c"}, {Direction::kUp, "a"},
  };
  // From e at x 640, Up picks d, 160 away sideways, over c, 240 away. The repeated Right and Left
  // find nothing further and stay put.
  for (const auto& [dir, expected] : steps) {
    focus.Walk(E(), dir, std::nullopt);
    EXPECT_EQ(Focused(), expected);
  }
  EXPECT_TRUE(focus.Press(E()));
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(MenuFocusTest, APopupKeepsTheWalkOnItsOwnButtonsAndAHiddenButtonLosesTheFocus) {
  focus.Walk(E(), Direction::kDown, std::nullopt);
  ASSERT_EQ(Focused(), "a");
  E().Find("a")->SetActive(false);
  EXPECT_EQ(Focused(), "");
  EXPECT_FALSE(focus.Press(E()));
  auto& popup = scenes::Popup(E(), "prompt", nullptr, 640, 360, 600, 300, true);
  scenes::PopupButton(E(), "yes", popup, *counter, "Hit", "YES", -120, 60);
  scenes::PopupButton(E(), "no", popup, *counter, "Hit", "NO", 120, 60);
  focus.Walk(E(), Direction::kDown, std::nullopt);
  const auto focused = focus.Focused(E());
  ASSERT_TRUE(focused);
  // The pop-up is centred on 640 and its buttons are offset by 120, so 520 is "yes" and 760 is
  // "no".
  EXPECT_EQ(focused->box.x, 520);
  focus.Walk(E(), Direction::kDown, std::nullopt);  // only the pop-up's buttons count
  EXPECT_EQ(focus.Focused(E())->box.x, 520);
  focus.Walk(E(), Direction::kRight, std::nullopt);
  EXPECT_EQ(focus.Focused(E())->box.x, 760);
}

}  // namespace
