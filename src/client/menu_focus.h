#pragma once

#include <optional>
#include <string>

#include "client/scene_items.h"
#include "platform/engine/engine.h"

namespace client {

enum class Direction { kUp, kDown, kLeft, kRight };

// The button a walk with the arrows or a pad's d-pad has reached, held by its
// object's name for as long as that screen shows it.
class MenuFocus {
 public:
  // Moves to the pressable button nearest in `dir` from the focused one (from
  // `start` when none is focused yet); stays when there is none that way.
  void Walk(const platform::Engine& engine, Direction dir, std::optional<ButtonBox> start);
  // The focused button and its box, while it is on screen and can be pressed.
  std::optional<ButtonBox> Focused(const platform::Engine& engine) const;
  // Presses the focused button; false when there is none to press.
  bool Press(platform::Engine& engine) const;
  void Clear() { name_.clear(); }

 private:
  std::string scene_;
  std::string name_;
};

}  // namespace client
