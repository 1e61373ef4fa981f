#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "client/scene_items.h"
#include "platform/engine/engine.h"
#include "scenes/screen_flow.h"

namespace platform {
class Button;
class TextInput;
}  // namespace platform

namespace client {

// What a tap at a point of the logical screen did.
struct TapResult {
  platform::Button* pressed = nullptr;     // the button it pressed
  platform::TextInput* focused = nullptr;  // the text field it focused
  bool blocked = false;                    // an overlay or panel above took it
};

// A tap presses the topmost button under it, as the driver's `tap` does.
// Panels, overlays and locked look-alikes above a button take the tap.
// A text field under it gets the focus; every other field loses it.
TapResult TapAt(platform::Engine& engine, float x, float y);

// Presses the button on the first active object with one of `names` (in that
// order of preference) that takes a press; nullptr when none does.
platform::Button* PressFirstNamed(platform::Engine& engine, const std::vector<std::string_view>& names);
// What PressFirstNamed would press: that button and its box, if any.
std::optional<ButtonBox> FirstNamedBox(const platform::Engine& engine, const std::vector<std::string_view>& names);

// Leaves the screen as `way` says, as the screen's own exits do: the swoosh
// and the screen swipe (core's), with the leaving component's load time,
// which it returns (s); the caller loads `way.to` once it has passed. Empty,
// and nothing shown, when the screen holds no leaving component.
std::optional<float> StartSwipeBack(platform::Engine& engine, const scenes::flow::BackGesture& way);

// The focused text field, if any.
platform::TextInput* FocusedInput(const platform::Engine& engine);
// Typing into the focused field, kept within its maximum length (UTF-8 aware).
void TypeInto(platform::TextInput& input, std::string_view utf8);
void Backspace(platform::TextInput& input);

}  // namespace client
