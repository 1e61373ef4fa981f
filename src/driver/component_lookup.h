#pragma once

#include <string_view>

namespace platform {
class Component;
class Engine;
}  // namespace platform

namespace driver {

// A component named by the driver's commands: "TYPE" is the first of that
// class among active objects, in scene order; "TYPE@OBJECT" the one on the
// named object (active or not), for scenes with many of a class, such as a
// map's nodes.
platform::Component* FindComponent(const platform::Engine& engine, std::string_view spec);

}  // namespace driver
