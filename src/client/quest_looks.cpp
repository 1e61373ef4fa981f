// The quest's looks in the scene renderer: a node's icon follows its
// animator's state, the map's ground is still furniture and is cached.
#include "client/quest_looks.h"

#include <string>

#include "client/quest_painter.h"
#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/visual.h"

namespace client {

void DrawQuestLook(Painter& painter, PieceCache& pieces, const platform::Engine& engine, const SceneItem& item) {
  const platform::Visual& v = *item.visual;
  const float x = item.position.x, y = item.position.y, w = v.width, h = v.height;
  const std::string& look = v.look;
  const double clock = engine.unscaledTime();
  if (look == "quest.map") {
    const std::string key = look + ' ' + std::to_string(w) + 'x' + std::to_string(h);
    pieces.Draw(painter, item.object, key, x - w / 2, y - h / 2, w, h,
                [&](Painter& p) { quest_look::MapGround(p, x, y, w, h, v.color); });
  } else if (look == "quest.edge") {
    quest_look::Edge(painter, x, y, w, h, item.object->rotationZ);
  } else if (look == "quest.node" || look == "quest.node.boss") {
    const quest_look::NodeIcon icon =
        quest_look::IconFromState(item.animator ? item.animator->CurrentStateName() : std::string());
    quest_look::Node(painter, x, y, w, icon, look == "quest.node.boss", clock);
  } else if (look.rfind("quest.key.", 0) == 0) {
    // The guide's icons: "quest.key.minor", ".major", ".rest", ".boss" (a major fight under a crown).
    const std::string kind = look.substr(10);
    const auto k = kind == "rest"    ? quest_look::NodeIcon::Kind::kRest
                   : kind == "minor" ? quest_look::NodeIcon::Kind::kMinor
                                     : quest_look::NodeIcon::Kind::kMajor;
    quest_look::KeyIcon(painter, x, y, w, k, kind == "boss");
  } else if (look == "quest.start") {
    quest_look::StartingPoint(painter, x, y, w);
  } else if (look == "quest.token") {
    quest_look::Token(painter, x, y, w, clock);
  } else if (look == "quest.critbutton") {
    const bool pressed = item.button && item.button->lastPressTime >= 0 && clock - item.button->lastPressTime < 0.18;
    quest_look::CritButton(painter, x, y, w, h, clock, pressed);
  } else if (look == "quest.banner") {
    quest_look::Banner(painter, x, y, w, h, v.color);
  }
  // "quest.crit" only lifts its label above the battle; the label is the look.
}

}  // namespace client
