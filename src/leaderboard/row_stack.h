#pragma once

#include "platform/engine/component.h"

namespace leaderboard {

// The layout of a list: every frame, places the children of its object one
// under another, `spacing` apart, the first at the origin. Rows that are
// going away leave no gap.
class RowStack : public platform::Behaviour<RowStack> {
 public:
  static constexpr const char* kTypeName = "RowStack";

  void Update() override;

  float spacing = 40;
};

}  // namespace leaderboard
