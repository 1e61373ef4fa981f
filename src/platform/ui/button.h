#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {

// A control bound to components' operations by name. The names are resolved
// when the binding is made, so a wrong name is reported while the scene is
// built, not when a player taps.
class Button : public Behaviour<Button> {
 public:
  static constexpr const char* kTypeName = "Button";

  Button() = default;
  Button(Component& target, std::string_view op) { OnClick(target, op); }

  // Adds a call to the button's press. False (and an engine error) when the
  // target has no such operation.
  bool OnClick(Component& target, std::string_view op);
  // A press: the bound calls in order, when the object is active and the
  // button interactable. False when the press did nothing.
  bool Press();

  bool interactable = true;
  // Drawn pressed for a moment after a press (the client's concern).
  double lastPressTime = -1;

  std::vector<std::string> BoundOperations() const;

 private:
  struct Binding {
    Ref<Component> target;
    const TypeInfo::Operation* op;
    std::string name;
  };
  std::vector<Binding> bindings_;
};

}  // namespace platform
