#pragma once

// Numbers on the quest's labels.

#include <string>

#include "platform/ui/text_label.h"

namespace quest {

// A stat written as a plain decimal integer.
inline void ShowNumber(platform::TextLabel* label, int value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace quest
