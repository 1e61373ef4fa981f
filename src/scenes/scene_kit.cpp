/*
 * Makes the objects a scene is built from, each helper resting on a simpler one: Place creates the
 * object, Panel gives it a look, and the button helpers add a caption and a Button to a panel.
 * References come back, so a builder can go on adding to what it has just made. A button takes its
 * layer from its parent, so the parent needs its look and layer first. Locked buttons share one
 * notice strip, found by name and made on first use.
 */
#include "scenes/scene_kit.h"

#include <algorithm>
#include <optional>

#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/locked_notice.h"

namespace scenes {
namespace {

// One layer above what the parent is drawn on (a backdrop too), and never
// below the default layer.
int LayerAbove(const platform::GameObject* parent) {
  const std::optional<int> below = parent ? platform::DrawLayerOf(*parent) : std::nullopt;
  // A parent drawn on layer 10 gives 11 and one on -5 gives 0; with no parent, or no layer found
  // for it, the result is 0.
  return below ? std::max(0, *below + 1) : 0;
}

}  // namespace

platform::GameObject& Place(platform::Engine& e, std::string name, platform::GameObject* parent, float x, float y) {
  auto& o = e.CreateObject(std::move(name), parent);
  o.localPosition = {x, y, 0};
  return o;
}

platform::GameObject& Panel(platform::Engine& e, std::string name, platform::GameObject* parent, std::string look,
                            float x, float y, float w, float h, platform::Color color, int layer) {
  auto& o = Place(e, std::move(name), parent, x, y);
  o.AddComponent<platform::Visual>(std::move(look), w, h, color, layer);
  return o;
}

platform::TextLabel& Label(platform::Engine& e, std::string name, platform::GameObject* parent, std::string text,
                           float x, float y, float size, platform::Color color) {
  auto& o = Place(e, std::move(name), parent, x, y);
  return o.AddComponent<platform::TextLabel>(std::move(text), size, color);
}

platform::Button& ButtonFor(platform::Engine& e, std::string name, platform::GameObject* parent,
                            platform::Component& target, std::string_view op, std::string caption, float x, float y,
                            float w, float h) {
  // The layer is worked out once, here; calling OnLayer on the parent later does not work it out
  // again.
  auto& o = Panel(e, std::move(name), parent, "button", x, y, w, h, {}, LayerAbove(parent));
  o.AddComponent<platform::TextLabel>(std::move(caption), 30);
  return o.AddComponent<platform::Button>(target, op);
}

platform::GameObject& LockedButton(platform::Engine& e, std::string name, platform::GameObject* parent,
                                   std::string caption, std::string howToUnlock, float x, float y, float w, float h) {
  auto& o = Panel(e, std::move(name), parent, "button.locked", x, y, w, h, {}, LayerAbove(parent));
  o.AddComponent<platform::TextLabel>(std::move(caption), 30, platform::Color{150, 150, 150, 255});
  auto& hint = o.AddComponent<LockedHint>();
  hint.notice = &ScreenLockedNotice(e);
  hint.words = std::move(howToUnlock);
  // Bound to the hint on this same object, so a tap leads to the notice and not to a scene's
  // controller.
  o.AddComponent<platform::Button>(hint, "Tap");
  return o;
}

LockedNotice& ScreenLockedNotice(platform::Engine& e) {
  // The strip is inactive from the moment it is made, so a search that passed over inactive
  // objects would miss it and a second strip would be built.
  if (auto* found = e.Find(kLockedNoticeName, true)) {
    // An object of that name without a LockedNotice does not count, and a new strip is made.
    if (auto* notice = found->GetComponent<LockedNotice>()) return *notice;
  }
  // Above the screen's buttons, beneath its pop-ups; room for two lines of words.
  auto& strip = Hidden(Panel(e, kLockedNoticeName, nullptr, "panel", kScreenWidth / 2, kScreenHeight / 2, 640, 84,
                             platform::Color{58, 40, 34, 240}, kLockedNoticeLayer));
  auto& label = strip.AddComponent<platform::TextLabel>("", 22, platform::Color{255, 226, 170, 255});
  // Slightly less than the strip's width of 640, so that wrapped lines keep clear of its edges.
  label.wrapWidth = 610;
  auto& notice = strip.AddComponent<LockedNotice>();
  notice.label = &label;
  return notice;
}

platform::GameObject& OnLayer(platform::GameObject& o, int layer) {
  // The object must already have a Visual, as one made by Panel does; the pointer is used without
  // a check.
  o.GetComponent<platform::Visual>()->layer = layer;
  return o;
}

platform::Animator& Animate(platform::GameObject& o, std::shared_ptr<const platform::AnimController> controller) {
  return o.AddComponent<platform::Animator>(std::move(controller));
}

}  // namespace scenes
