#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/engine/ref.h"

namespace platform {
class Component;
class Engine;
class GameObject;
}  // namespace platform

namespace core {

// The way every screen is left: the swoosh cue, the swipe overlay turned by a
// random whole number of degrees (0-360) and shown, and the leaving
// component's own load operation scheduled after `loadTime`. Callers hide
// their own buttons and panels first.
void PlayScreenTransition(platform::Component& leaving, platform::GameObject* screenSwipe, std::string_view loadOp,
                          float loadTime);
// Its look and sound alone, for a leaving that no component schedules (the
// window's back key, which loads the next scene itself after the load time).
void StartScreenSwipe(platform::Engine& engine, platform::GameObject* screenSwipe);

// Shows or hides every object given; empty references are skipped.
void SetActiveAll(std::initializer_list<platform::GameObject*> objects, bool active);

}  // namespace core
