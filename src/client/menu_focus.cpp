#include "client/menu_focus.h"

#include <cmath>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/visual.h"

namespace client {
namespace {

// What a tap could press now: the buttons drawn above the last pop-up (a
// pop-up takes every tap outside it) and none while the swipe plays.
std::vector<ButtonBox> PressableButtons(const platform::Engine& engine) {
  std::vector<SceneItem> items;
  CollectSceneItems(engine, items);
  std::vector<ButtonBox> out;
  for (const SceneItem& item : items) {
    if (item.visual && (item.visual->look == "popup" || item.visual->look == "swipe")) out.clear();
    if (item.button && item.button->interactable) out.push_back({item.button, HitBoxOf(item)});
  }
  return out;
}

}  // namespace

void MenuFocus::Walk(const platform::Engine& engine, Direction dir, std::optional<ButtonBox> start) {
  const std::vector<ButtonBox> buttons = PressableButtons(engine);
  if (buttons.empty()) return;
  std::optional<ButtonBox> from = Focused(engine);
  if (!from) from = start;
  if (!from) {
    // Nothing to walk from: the walk starts at the top, as a page is read.
    const ButtonBox* first = &buttons.front();
    for (const ButtonBox& p : buttons) {
      if (p.box.y < first->box.y || (p.box.y == first->box.y && p.box.x < first->box.x)) first = &p;
    }
    scene_ = engine.CurrentSceneName();
    name_ = first->button->gameObject().name();
    return;
  }
  const float dx = dir == Direction::kLeft ? -1.f : dir == Direction::kRight ? 1.f : 0.f;
  const float dy = dir == Direction::kUp ? -1.f : dir == Direction::kDown ? 1.f : 0.f;
  const ButtonBox* best = nullptr;
  float bestScore = 0;
  for (const ButtonBox& p : buttons) {
    const float ox = p.box.x - from->box.x, oy = p.box.y - from->box.y;
    const float along = ox * dx + oy * dy;
    if (along <= 1) continue;  // not that way (or the button itself)
    // Straight on beats a shorter step to the side.
    const float score = along + 2 * std::fabs(ox * dy - oy * dx);
    if (!best || score < bestScore) {
      best = &p;
      bestScore = score;
    }
  }
  if (!best) return;
  scene_ = engine.CurrentSceneName();
  name_ = best->button->gameObject().name();
}

std::optional<ButtonBox> MenuFocus::Focused(const platform::Engine& engine) const {
  if (name_.empty() || scene_ != engine.CurrentSceneName()) return std::nullopt;
  for (const ButtonBox& p : PressableButtons(engine)) {
    if (p.button->gameObject().name() == name_) return p;
  }
  return std::nullopt;
}

bool MenuFocus::Press(platform::Engine& engine) const {
  if (name_.empty() || scene_ != engine.CurrentSceneName()) return false;
  for (const ButtonBox& p : PressableButtons(engine)) {
    if (p.button->gameObject().name() == name_) return p.button->Press();
  }
  return false;
}

}  // namespace client
