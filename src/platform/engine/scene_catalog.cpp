/*
 * Keeps one process-wide table of scene builders by name, plus the ordered list of scene names.
 * The two are independent: a name can have a builder without being in the order, and the other way
 * round. ScopedOverride swaps a builder in and puts the earlier one back when destroyed.
 */
#include "platform/engine/scene_catalog.h"

#include <stdexcept>
#include <utility>

#include "platform/engine/type_info.h"

namespace platform {

SceneCatalog::Data& SceneCatalog::Get() {
  // Built on first use, so a registration that runs during static initialization in another source
  // file still finds a constructed map.
  static Data data;
  return data;
}

bool SceneCatalog::Register(std::string name, Builder builder, std::source_location where) {
  auto& builders = Get().builders;
  if (auto it = builders.find(name); it != builders.end()) {
    throw std::logic_error("scene " + name + " registered twice: at " + DescribePlace(it->second.where) + " and at " +
                           DescribePlace(where));
  }
  builders.emplace(std::move(name), Entry{std::move(builder), where});
  return true;
}

bool SceneCatalog::SetOrder(std::vector<std::string> names) {
  Get().order = std::move(names);
  return true;
}

const std::vector<std::string>& SceneCatalog::Order() { return Get().order; }

int SceneCatalog::IndexOf(std::string_view name) {
  const auto& order = Get().order;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == name) return static_cast<int>(i);
  }
  return -1;
}

const SceneCatalog::Builder* SceneCatalog::BuilderFor(std::string_view name) {
  auto& builders = Get().builders;
  auto it = builders.find(name);
  return it == builders.end() ? nullptr : &it->second.builder;
}

SceneCatalog::ScopedOverride::ScopedOverride(std::string name, Builder builder, std::source_location where)
    : name_(std::move(name)) {
  auto& builders = Get().builders;
  Entry standIn{std::move(builder), where};
  if (auto it = builders.find(name_); it != builders.end()) {
    // The whole earlier entry is kept, place included. Overrides of the same name must therefore
    // end in reverse order of creation, or an outer one's restore is undone.
    previous_ = std::exchange(it->second, std::move(standIn));
  } else {
    builders.emplace(name_, std::move(standIn));
  }
}

SceneCatalog::ScopedOverride::~ScopedOverride() {
  auto& builders = Get().builders;
  if (previous_) {
    builders[name_] = std::move(*previous_);
  } else {
    builders.erase(name_);
  }
}

}  // namespace platform
