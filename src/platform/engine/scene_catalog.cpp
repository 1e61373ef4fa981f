#include "platform/engine/scene_catalog.h"

namespace platform {

SceneCatalog::Data& SceneCatalog::Get() {
  static Data data;
  return data;
}

bool SceneCatalog::Register(std::string name, Builder builder) {
  Get().builders[std::move(name)] = std::move(builder);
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
  return it == builders.end() ? nullptr : &it->second;
}

}  // namespace platform
