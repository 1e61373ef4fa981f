#include "platform/engine/scene_catalog.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

// The ordered scene list is the flow table's order: positions are part of the
// game (main menu at 1, quest at 24, quest leaderboard at 25).
std::vector<std::string> OrderedNames() {
  std::vector<std::string> names;
  for (const flow::Screen& s : flow::Screens()) names.emplace_back(s.scene);
  return names;
}

const bool kOrdered = platform::SceneCatalog::SetOrder(OrderedNames());

}  // namespace
}  // namespace scenes
