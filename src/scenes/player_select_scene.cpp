// "PlayerSelect": the five characters; locked ones as look-alikes, the
// Dummy only once earned.
#include "duel/player_select.h"
#include "platform/engine/scene_catalog.h"
#include "scenes/character_select_kit.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

void BuildPlayerSelect(platform::Engine& e) {
  duel_kit::PlaceManagers(e);
  auto& menu = Place(e, "PlayerSelect", nullptr).AddComponent<duel::PlayerSelect>();
  menu.arenaScene = flow::To(flow::kPlayerSelect, "hitoriButton");
  PlaceCharacterButtons(e, menu);
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kPlayerSelect), &BuildPlayerSelect);

}  // namespace
}  // namespace scenes
