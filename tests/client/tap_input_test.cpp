/*
 * Checks how taps at screen coordinates, presses by name and typed characters reach a scene's
 * buttons and text fields. SetUp places two buttons that run different operations of one shared
 * component, so its two counters tell which button acted. The tests then hide, disable or cover
 * those buttons, or add a text field, and compare the tap's result with the counters.
 */
#include "client/tap_input.h"

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/scene_kit.h"
#include "support/game_test.h"

namespace {

// Counts the presses each of its operations gets.
class Presses : public platform::Behaviour<Presses> {
 public:
  static constexpr const char* kTypeName = "TestPresses";
  void A() { ++a; }
  void B() { ++b; }
  // The strings are the operation names that ButtonFor is given, which is how a button finds its
  // method.
  static void Bind(platform::Binder<Presses>& b) { b.Op("A", &Presses::A).Op("B", &Presses::B); }
  int a = 0, b = 0;
};

class TapInputTest : public testing_support::GameTest {
 protected:
  void SetUp() override {
    target = &scenes::Place(E(), "target", nullptr).AddComponent<Presses>();
    // Position is the centre: 300, 300 with size 200 by 80 covers x 200 to 400 and y 260 to 340.
    buttonA = &scenes::ButtonFor(E(), "buttonA", nullptr, *target, "A", "A", 300, 300, 200, 80);
    buttonB = &scenes::ButtonFor(E(), "buttonB", nullptr, *target, "B", "B", 700, 300, 200, 80);
  }
  Presses* target = nullptr;
  platform::Button* buttonA = nullptr;
  platform::Button* buttonB = nullptr;
};

TEST_F(TapInputTest, ATapPressesTheButtonUnderItOnly) {
  struct Case {
    float x, y;
    int a, b;
  };
  // 399, 339 lies just inside buttonA's corner and 401, 300 just past its right edge at 400; 640,
  // 600 is empty screen.
  const Case cases[] = {{300, 300, 1, 0}, {399, 339, 1, 0}, {401, 300, 0, 0}, {700, 300, 0, 1}, {640, 600, 0, 0}};
  for (const auto& c : cases) {
    target->a = target->b = 0;
    const client::TapResult r = client::TapAt(E(), c.x, c.y);
    EXPECT_EQ(target->a, c.a) << c.x << "," << c.y;
    EXPECT_EQ(target->b, c.b) << c.x << "," << c.y;
    EXPECT_EQ(r.pressed != nullptr, c.a + c.b == 1);
  }
  EXPECT_GE(buttonB->lastPressTime, 0);
}

TEST_F(TapInputTest, HiddenOrNotInteractableButtonsTakeNoPress) {
  buttonA->gameObject().SetActive(false);
  buttonB->interactable = false;
  client::TapAt(E(), 300, 300);
  client::TapAt(E(), 700, 300);
  EXPECT_EQ(target->a + target->b, 0);
}

TEST_F(TapInputTest, APanelOrLockedLookAlikeAboveAButtonTakesTheTap) {
  // The panel spans x 100 to 500 on layer 10, so it covers buttonA but not buttonB, which starts
  // at 600 and gets the locked look-alike instead.
  scenes::Panel(E(), "popup", nullptr, "panel", 300, 300, 400, 300, {}, 10);
  scenes::LockedButton(E(), "locked", nullptr, "LOCKED", "Win to unlock.", 700, 300, 200, 80);
  const client::TapResult r = client::TapAt(E(), 300, 300);
  client::TapAt(E(), 700, 300);
  EXPECT_TRUE(r.blocked);
  EXPECT_EQ(target->a, 0);
  EXPECT_EQ(target->b, 0);
  // The look-alike answers the tap with how it unlocks, not with the button beneath.
  auto* notice = E().Find(scenes::kLockedNoticeName, true);
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_EQ(notice->GetComponent<platform::TextLabel>()->text, "Win to unlock.");
  // A button on the panel still works.
  auto& onTop = scenes::ButtonFor(E(), "onTop", nullptr, *target, "B", "B", 300, 300, 100, 60);
  // One layer above the panel's 10, so the tap meets this button first. It runs B while buttonA
  // beneath runs A, so the count shows which one answered.
  onTop.gameObject().GetComponent<platform::Visual>()->layer = 11;
  client::TapAt(E(), 300, 300);
  EXPECT_EQ(target->b, 1);
}

TEST_F(TapInputTest, APopUpTakesEveryTapButItsOwnButtons) {
  // Small and far from both buttons: it dims the whole screen, so nothing behind it answers.
  auto& popup = scenes::Panel(E(), "prompt", nullptr, "popup", 640, 600, 300, 120, {}, 10);
  // The 0, 0 is relative to the parent pop-up, which puts this button at 640, 600 on the screen.
  auto& own = scenes::ButtonFor(E(), "own", &popup, *target, "A", "OK", 0, 0, 100, 60);
  EXPECT_TRUE(client::TapAt(E(), 300, 300).blocked);
  EXPECT_TRUE(client::TapAt(E(), 700, 300).blocked);
  EXPECT_EQ(target->a + target->b, 0);
  EXPECT_EQ(client::TapAt(E(), 640, 600).pressed, &own);
  popup.SetActive(false);
  client::TapAt(E(), 700, 300);
  EXPECT_EQ(target->b, 1);
}

TEST_F(TapInputTest, PressFirstNamedTakesTheFirstActiveOne) {
  buttonA->gameObject().SetActive(false);
  // A name without an object and an inactive button are both passed over, not treated as the end
  // of the search.
  EXPECT_EQ(client::PressFirstNamed(E(), {"missing", "buttonA", "buttonB"}), buttonB);
  EXPECT_EQ(target->b, 1);
  EXPECT_EQ(client::PressFirstNamed(E(), {"buttonA"}), nullptr);
  // The focus shown for the keys sits on the button they would press.
  const auto found = client::FirstNamedBox(E(), {"missing", "buttonA", "buttonB"});
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->button, buttonB);
  EXPECT_FLOAT_EQ(found->box.x, 700);
  EXPECT_FLOAT_EQ(found->box.y, 300);
  EXPECT_FLOAT_EQ(found->box.w, 200);
  buttonB->interactable = false;
  EXPECT_FALSE(client::FirstNamedBox(E(), {"buttonA", "buttonB"}).has_value());
}

TEST_F(TapInputTest, ATextFieldTakesTheFocusAndTyping) {
  auto& field = scenes::Panel(E(), "nameInput", nullptr, "input", 640, 500, 400, 64);
  auto& input = field.AddComponent<platform::TextInput>();
  // The limit counts characters, not bytes: the first text is four characters in five bytes, so
  // one more fits and only the x of "xyz" is kept.
  input.maxLength = 5;
  EXPECT_EQ(client::TapAt(E(), 640, 500).focused, &input);
  EXPECT_EQ(client::FocusedInput(E()), &input);
  client::TypeInto(input, "ab\xC3\xA9z");  // a, b, e-acute, z
  client::TypeInto(input, "xyz");
  EXPECT_EQ(input.text, "ab\xC3\xA9zx");
  client::Backspace(input);
  client::Backspace(input);
  EXPECT_EQ(input.text, "ab\xC3\xA9");
  // Removes both bytes of the e-acute at once; taking one would leave broken UTF-8.
  client::Backspace(input);
  EXPECT_EQ(input.text, "ab");
  client::TapAt(E(), 100, 100);
  EXPECT_FALSE(input.focused);
  EXPECT_EQ(client::FocusedInput(E()), nullptr);
}

}  // namespace
