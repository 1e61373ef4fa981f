// "OnlinePlayerSelect": the local character screen's layout, leading to the
// lobby.
#include "online/online_player_select.h"
#include "platform/engine/scene_catalog.h"
#include "scenes/character_select_kit.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

// Places the managers, then the menu component, which must exist before the character buttons
// because they are placed against it.
void BuildOnlinePlayerSelect(platform::Engine& e) {
  duel_kit::PlaceManagers(e);
  auto& menu = Place(e, "Online_PlayerSelect", nullptr).AddComponent<online::Online_PlayerSelect>();
  // The menu takes a single destination, looked up under one character button's flow entry.
  menu.findMatchesScene = flow::To(flow::kOnlinePlayerSelect, "hitoriButton");
  PlaceCharacterButtons(e, menu);
}

// Initialising this constant makes the Register call; the builder is passed by address, not run
// here.
const bool kRegistered =
    platform::SceneCatalog::Register(std::string(flow::kOnlinePlayerSelect), &BuildOnlinePlayerSelect);

}  // namespace
}  // namespace scenes
