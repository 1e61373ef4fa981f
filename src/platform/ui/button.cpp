/*
 * Turns operation names into pointers when a binding is made, then calls those pointers on each
 * press. Targets are held by Ref, so a binding does not depend on its target still being there.
 */
#include "platform/ui/button.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace platform {

bool Button::OnClick(Component& target, std::string_view op) {
  const auto* resolved = target.Type().FindOperation(op);
  if (!resolved) {
    target.engine().ReportError("button bound to unknown operation " + std::string(op) + " of " + target.Type().Name() +
                                " on " + target.gameObject().name());
    return false;
  }
  bindings_.push_back({Ref<Component>(target), resolved, std::string(op)});
  return true;
}

bool Button::Press() {
  if (!interactable || !gameObject().activeInHierarchy() || gameObject().PendingDestroy()) return false;
  lastPressTime = engine().unscaledTime();
  bool any = false;
  // Copied: a bound operation may rebind or destroy this button.
  auto bindings = bindings_;
  for (auto& b : bindings) {
    // A target that is gone is skipped. If every one is gone, Press returns false, although
    // lastPressTime has already been updated.
    if (Component* c = b.target.get()) {
      (*b.op)(*c);
      any = true;
    }
  }
  return any;
}

std::vector<std::string> Button::BoundOperations() const {
  std::vector<std::string> names;
  for (const auto& b : bindings_) names.push_back(b.name);
  return names;
}

}  // namespace platform
