/*
 * Puts a notice strip beside a tapped button and hides it again when its time runs out.
 * LockedHint::Tap hands its words and its own object to LockedNotice::Tell, which starts the
 * countdown that Update runs down.
 */
#include "scenes/locked_notice.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/scene_kit.h"

namespace scenes {

void LockedNotice::Tell(const std::string& words, const platform::GameObject& button) {
  auto& strip = gameObject();
  const auto* look = strip.GetComponent<platform::Visual>();
  const auto* frame = button.GetComponent<platform::Visual>();
  const float w = look ? look->width : 0, h = look ? look->height : 0;
  const auto at = button.WorldPosition();
  const float above = at.y - (frame ? frame->height / 2 : 0) - 8 - h / 2;
  // Under the button when there is no room above it.
  const float y = above - h / 2 >= 0 ? above : at.y + (frame ? frame->height / 2 : 0) + 8 + h / 2;
  const auto parent = strip.parent() ? strip.parent()->WorldPosition() : platform::Vec3{};
  // The clamp works in world coordinates, hence the parent's position taken off afterwards; it
  // needs a strip no wider than the screen.
  strip.localPosition = {std::clamp(at.x, w / 2, kScreenWidth - w / 2) - parent.x, y - parent.y, 0};
  if (auto* l = label.get()) l->text = words;
  // A tap while the strip still shows starts the full time again.
  left_ = kSeconds;
  strip.SetActive(true);
}

void LockedNotice::Update() {
  if (left_ <= 0) return;
  left_ -= engine().unscaledDeltaTime();
  if (left_ <= 0) gameObject().SetActive(false);
}

void LockedHint::Tap() {
  if (auto* n = notice.get()) n->Tell(words, gameObject());
}

}  // namespace scenes
