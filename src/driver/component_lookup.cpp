/*
 * Resolves a text spec to a component, splitting it at the first '@'.
 */
#include "driver/component_lookup.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace driver {

platform::Component* FindComponent(const platform::Engine& engine, std::string_view spec) {
  const std::size_t at = spec.find('@');
  if (at == std::string_view::npos) return engine.FindFirstOfTypeName(spec);
  const std::string_view type = spec.substr(0, at);
  platform::GameObject* o = engine.Find(spec.substr(at + 1), false);
  // An inactive object is tried only when no active one has the name; an active one without the
  // type still gives null.
  if (!o) o = engine.Find(spec.substr(at + 1), true);
  if (!o) return nullptr;
  for (const auto& c : o->components()) {
    if (c->Type().Name() == type) return c.get();
  }
  return nullptr;
}

}  // namespace driver
