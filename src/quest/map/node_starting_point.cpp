/*
 * Tells the manager and the stored settings which map is active when this object is enabled, and
 * ends a resume once the token touches it.
 */
#include "quest/map/node_starting_point.h"

#include "platform/engine/engine.h"
#include "platform/physics/collider2d.h"
#include "platform/storage/stored_settings.h"
#include "quest/map/quest_mode_player.h"
#include "quest/progress/quest_mode_manager.h"

namespace quest {

void NodeStartingPoint::OnEnable() {
  if (auto* manager = QuestModeManager::instance.get(engine())) manager->currentMapID = mapID;
  // Stored even without a manager; a resume picks its map by this key.
  engine().settings().SetInt("SavedCurrentMapID", mapID);
}

void NodeStartingPoint::OnTriggerEnter2D(platform::Collider2D& other) {
  auto* manager = QuestModeManager::instance.get(engine());
  if (IsToken(other) && manager && manager->loadingIn) manager->loadingIn = false;
}

}  // namespace quest
