/*
 * Turns taps, back swipes and typed text into changes on the scene's buttons and text fields. A
 * tap collects the scene's items afresh, walks them from the last to the first for one that takes
 * it, settles the focus and only then presses. Focus is a flag on each text field, so it is found
 * again by scanning the objects. Typing and deleting change the field they are given, in whole
 * UTF-8 characters.
 */
#include "client/tap_input.h"

#include "client/scene_items.h"
#include "core/screen_transition.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/visual.h"

namespace client {
namespace {

// Besides buttons and fields, some plain visuals count, chosen by look: they do nothing themselves
// but stop the tap from reaching what lies beneath.
bool TakesTaps(const SceneItem& item) {
  if (item.button || item.input) return true;
  if (!item.visual) return false;
  const std::string& look = item.visual->look;
  return look == "panel" || look == "popup" || look == "swipe" || look == "button.locked" ||
         look == "ad.interstitial" || look == "ad.banner";
}

// Covers the whole screen whatever its box: the swipe while it plays, and a
// pop-up, which dims everything behind it.
bool Covers(const SceneItem& item) {
  return item.visual && (item.visual->look == "swipe" || item.visual->look == "popup");
}

// Counts code points by skipping continuation bytes (10xxxxxx): "é" is C3 A9, two bytes but a
// length of 1.
std::size_t Utf8Length(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) {
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

TapResult TapAt(platform::Engine& engine, float x, float y) {
  TapResult result;
  std::vector<SceneItem> items;
  CollectSceneItems(engine, items);
  const SceneItem* hit = nullptr;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!TakesTaps(*it)) continue;
    if (Covers(*it) || HitBoxOf(*it).Contains(x, y)) {
      hit = &*it;
      break;
    }
  }
  platform::TextInput* focus = hit ? hit->input : nullptr;
  // Runs even when nothing was hit, so a tap on empty space also drops the focus.
  engine.ForEachObject(
      [focus](platform::GameObject& o) {
        if (auto* in = o.GetComponent<platform::TextInput>(); in && in != focus) in->focused = false;
      },
      true);
  if (!hit) return result;
  if (focus) {
    focus->focused = true;
    result.focused = focus;
  }
  // A button that refuses the press still uses up the tap, which then counts as blocked unless a
  // field took the focus.
  if (hit->button && hit->button->Press()) {
    result.pressed = hit->button;
  } else if (!focus) {
    result.blocked = true;
  }
  return result;
}

namespace {

platform::Button* FirstNamed(const platform::Engine& engine, const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    platform::GameObject* o = engine.Find(name, false);
    if (!o) continue;
    auto* button = o->GetComponent<platform::Button>();
    if (button && button->interactable) return button;
  }
  return nullptr;
}

}  // namespace

platform::Button* PressFirstNamed(platform::Engine& engine, const std::vector<std::string_view>& names) {
  for (std::string_view name : names) {
    platform::GameObject* o = engine.Find(name, false);
    if (!o) continue;
    auto* button = o->GetComponent<platform::Button>();
    // A button that refuses the press does not end the search; the next name gets its turn.
    if (button && button->interactable && button->Press()) return button;
  }
  return nullptr;
}

std::optional<ButtonBox> FirstNamedBox(const platform::Engine& engine, const std::vector<std::string_view>& names) {
  platform::Button* button = FirstNamed(engine, names);
  if (!button) return std::nullopt;
  std::vector<SceneItem> items;
  CollectSceneItems(engine, items);
  for (const SceneItem& item : items) {
    if (item.button != button) continue;
    return ButtonBox{button, HitBoxOf(item)};
  }
  return std::nullopt;
}

std::optional<float> StartSwipeBack(platform::Engine& engine, const scenes::flow::BackGesture& way) {
  const std::optional<scenes::flow::Leaving> leaving = way.leaving ? way.leaving(engine) : std::nullopt;
  if (!leaving) return std::nullopt;
  core::StartScreenSwipe(engine, leaving->screenSwipe);
  return leaving->loadTime;
}

platform::TextInput* FocusedInput(const platform::Engine& engine) {
  platform::TextInput* found = nullptr;
  engine.ForEachObject(
      [&found](platform::GameObject& o) {
        // The walk has no early exit, so this guard keeps the first focused field.
        if (found) return;
        if (auto* in = o.GetComponent<platform::TextInput>(); in && in->focused) found = in;
      },
      false);
  return found;
}

void TypeInto(platform::TextInput& input, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence's length: E2 starts three bytes, F0 four.
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    // A sequence cut short at the end of the input is dropped, not half stored.
    if (i + len > utf8.size()) break;
    // Checked before each character, so a long paste fills the field up to its limit; a limit of
    // zero or less means none.
    if (input.maxLength > 0 && Utf8Length(input.text) >= static_cast<std::size_t>(input.maxLength)) break;
    if (c >= 0x20 && c != 0x7F) input.text.append(utf8.substr(i, len));
    i += len;
  }
}

void Backspace(platform::TextInput& input) {
  // Pops continuation bytes until a lead or ASCII byte has gone: for C3 A9, first A9, then C3.
  while (!input.text.empty()) {
    const unsigned char c = static_cast<unsigned char>(input.text.back());
    input.text.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace client
