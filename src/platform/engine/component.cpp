/*
 * Hands a component's named calls, delayed calls and routines to the engine of its object, with
 * the component as target, so they need object_ to be set.
 */
#include "platform/engine/component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace platform {

Engine& Component::engine() const { return object_->engine(); }

bool Component::IsActiveAndEnabled() const {
  // The null test comes first: a component not yet attached counts as inactive.
  return object_ && enabled && !object_->PendingDestroy() && object_->activeInHierarchy();
}

bool Component::Call(std::string_view op) { return engine().Call(*this, op); }

void Component::Invoke(std::string_view op, float delaySeconds) { engine().Invoke(*this, op, delaySeconds); }

void Component::CancelInvoke() { engine().CancelInvokes(*this); }

RoutineHandle Component::StartCoroutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }

}  // namespace platform
