/*
 * Flattens the scene's objects into a list in drawing order and works out the rectangle each entry
 * takes taps in. CollectSceneItems gathers an object's components and layer into one SceneItem,
 * then sorts the list by layer. HitBoxOf works from a filled item alone. Items hold raw pointers
 * into the scene, so a list must not outlive the objects it was collected from.
 */
#include "client/scene_items.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"

namespace client {

void CollectSceneItems(const platform::Engine& engine, std::vector<SceneItem>& out) {
  out.clear();
  const auto& visualType = platform::TypeInfoOf<platform::Visual>();
  const auto& labelType = platform::TypeInfoOf<platform::TextLabel>();
  const auto& buttonType = platform::TypeInfoOf<platform::Button>();
  const auto& inputType = platform::TypeInfoOf<platform::TextInput>();
  const auto& animatorType = platform::TypeInfoOf<platform::Animator>();
  // Layers inherited down the hierarchy, so a caption sits on its button.
  std::unordered_map<const platform::GameObject*, std::optional<int>> layerOf;
  engine.ForEachObject(
      [&](platform::GameObject& o) {
        SceneItem item;
        item.object = &o;
        for (const auto& c : o.components()) {
          // Types are matched by the address of their type info, so only these exact types count;
          // of two components of one type, the later wins.
          const auto* type = &c->Type();
          if (type == &visualType)
            item.visual = static_cast<platform::Visual*>(c.get());
          else if (type == &labelType)
            item.label = static_cast<platform::TextLabel*>(c.get());
          else if (type == &buttonType)
            item.button = static_cast<platform::Button*>(c.get());
          else if (type == &inputType)
            item.input = static_cast<platform::TextInput*>(c.get());
          else if (type == &animatorType)
            item.animator = static_cast<platform::Animator*>(c.get());
        }
        std::optional<int> inherited;
        if (o.parent()) {
          if (auto it = layerOf.find(o.parent()); it != layerOf.end()) inherited = it->second;
        }
        const std::optional<int> layer = platform::DrawLayer(item.visual, inherited);
        // Stored before the early return below, so a bare container still passes its layer to its
        // children.
        layerOf[&o] = layer;
        item.layer = layer.value_or(0);
        item.countdown = item.animator && item.animator->HasParam("timer05") && item.animator->HasParam("timerGo");
        if (!item.visual && !item.label && !item.button && !item.input && !item.countdown) return;
        // Cleared only after the test above, so an object whose sole piece is a disabled visual
        // still gets an entry.
        if (item.visual && !item.visual->enabled) item.visual = nullptr;
        item.position = o.WorldPosition();
        out.push_back(item);
      },
      false);
  // Stability keeps scene order within a layer.
  std::stable_sort(out.begin(), out.end(), [](const SceneItem& a, const SceneItem& b) { return a.layer < b.layer; });
}

HitBox HitBoxOf(const SceneItem& item) {
  HitBox box{item.position.x, item.position.y, 0, 0};
  if (item.visual && item.visual->width > 0 && item.visual->height > 0) {
    box.w = item.visual->width;
    box.h = item.visual->height;
  } else if (item.label) {
    // Counts bytes, at least 2, so an empty caption still has width: 10 bytes at size 20 give 124
    // by 28.
    const float chars = static_cast<float>(std::max<std::size_t>(item.label->text.size(), 2));
    box.w = item.label->wrapWidth > 0 ? item.label->wrapWidth : chars * item.label->fontSize * 0.62f;
    box.h = item.label->fontSize * 1.4f;
  } else if (item.input) {
    box.w = 400;
    box.h = 64;
  }
  return box;
}

}  // namespace client
