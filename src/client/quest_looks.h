#pragma once

#include "client/painter.h"
#include "client/piece_cache.h"
#include "client/scene_items.h"
#include "platform/engine/engine.h"

namespace client {

// Draws an item whose look is one of the quest's ("quest.map", "quest.node", ...).
void DrawQuestLook(Painter& painter, PieceCache& pieces, const platform::Engine& engine, const SceneItem& item);

}  // namespace client
