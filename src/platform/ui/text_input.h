#pragma once

#include <string>

#include "platform/engine/component.h"

namespace platform {

// A field the player types into; the game reads `text` when it needs it.
class TextInput : public Behaviour<TextInput> {
 public:
  static constexpr const char* kTypeName = "TextInput";

  static void Bind(Binder<TextInput>& b) { b.Field("text", &TextInput::text); }

  std::string text;
  std::string placeholder;
  int maxLength = 64;
  bool focused = false;
};

}  // namespace platform
