#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace platform {

// A line or block of text drawn centred on its object.
class TextLabel : public Behaviour<TextLabel> {
 public:
  static constexpr const char* kTypeName = "TextLabel";
  enum class Align { kCenter, kLeft, kRight };

  TextLabel() = default;
  explicit TextLabel(std::string initial, float size = 32, Color tint = {})
      : text(std::move(initial)), fontSize(size), color(tint) {}

  static void Bind(Binder<TextLabel>& b) { b.Field("text", &TextLabel::text); }

  std::string text;
  float fontSize = 32;
  Color color;
  Align align = Align::kCenter;
  float wrapWidth = 0;  // 0: one line
  // The widest a one-line text is drawn (0: as wide as it is): longer text is
  // drawn a little smaller, then cut with an ellipsis. `text` keeps it whole.
  float fitWidth = 0;
};

}  // namespace platform
