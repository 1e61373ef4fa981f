// The quest's looks in the scene renderer: a node's icon follows its
// animator's state, the map's ground is still furniture and is cached.
#include "client/quest_looks.h"

#include <functional>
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
  // The map's still pieces are filled once and copied after (see PieceCache);
  // what moves (a glow's pulse, the token's bob, the crit button) is drawn live.
  auto still = [&](const std::string& key, SDL_FRect at, const std::function<void(Painter&)>& draw) {
    pieces.Draw(painter, item.object, key, at.x, at.y, at.w, at.h, draw);
  };
  const std::string size = ' ' + std::to_string(w) + 'x' + std::to_string(h);
  if (look == "quest.map") {
    still(look + size, {x - w / 2, y - h / 2, w, h},
          [&](Painter& p) { quest_look::MapGround(p, x, y, w, h, v.color); });
  } else if (look == "quest.edge") {
    const float degrees = item.object->rotationZ;
    still(look + size + ' ' + std::to_string(degrees), quest_look::EdgeBounds(x, y, w, h, degrees),
          [&](Painter& p) { quest_look::Edge(p, x, y, w, h, degrees); });
  } else if (look == "quest.node" || look == "quest.node.boss") {
    const std::string state = item.animator ? item.animator->CurrentStateName() : std::string();
    const quest_look::NodeIcon icon = quest_look::IconFromState(state);
    const bool boss = look == "quest.node.boss";
    if (icon.glowing) quest_look::NodeGlow(painter, x, y, w, clock);
    still(look + size + ' ' + state, quest_look::NodeDiscBounds(x, y, w),
          [&](Painter& p) { quest_look::NodeDisc(p, x, y, w, icon, boss); });
  } else if (look.rfind("quest.key.", 0) == 0) {
    // The guide's icons: "quest.key.minor", ".major", ".rest", ".boss" (a major fight under a crown).
    const std::string kind = look.substr(10);
    const auto k = kind == "rest"    ? quest_look::NodeIcon::Kind::kRest
                   : kind == "minor" ? quest_look::NodeIcon::Kind::kMinor
                                     : quest_look::NodeIcon::Kind::kMajor;
    still(look + size, quest_look::NodeDiscBounds(x, y, w),
          [&](Painter& p) { quest_look::KeyIcon(p, x, y, w, k, kind == "boss"); });
  } else if (look == "quest.start") {
    still(look + size, {x - w / 2 - 2, y - w / 2 - 2, w + 4, w * 1.25f + 4},
          [&](Painter& p) { quest_look::StartingPoint(p, x, y, w); });
  } else if (look == "quest.token") {
    quest_look::Token(painter, x, y, w, clock);
  } else if (look == "quest.critbutton") {
    const bool pressed = item.button && item.button->lastPressTime >= 0 && clock - item.button->lastPressTime < 0.18;
    quest_look::CritButton(painter, x, y, w, h, clock, pressed);
  } else if (look == "quest.banner") {
    still(look + size + ' ' + std::to_string(v.color.r) + ',' + std::to_string(v.color.g) + ',' +
              std::to_string(v.color.b) + ',' + std::to_string(v.color.a),
          {x - w / 2 - 40, y - h / 2 - 2, w + 80, h + 16},
          [&](Painter& p) { quest_look::Banner(p, x, y, w, h, v.color); });
  }
  // "quest.crit" only lifts its label above the battle; the label is the look.
}

}  // namespace client
