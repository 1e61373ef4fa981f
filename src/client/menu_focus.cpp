#include "client/menu_focus.h"

#include <cmath>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/visual.h"

namespace client {
namespace {

struct Pressable {
  platform::Button* button;
  HitBox box;
};

// What a tap could press now: the buttons drawn above the last pop-up (a
// pop-up takes every tap outside it) and none while the swipe plays.
std::vector<Pressable> PressableButtons(const platform::Engine& engine) {
  std::vector<SceneItem> items;
  CollectSceneItems(engine, items);
  std::vector<Pressable> out;
  for (const SceneItem& item : items) {
    if (item.visual && (item.visual->look == "popup" || item.visual->look == "swipe")) out.clear();
    if (item.button && item.button->interactable) out.push_back({item.button, HitBoxOf(item)});
  }
  return out;
}

}  // namespace

void MenuFocus::Walk(const platform::Engine& engine, Direction dir, std::optional<HitBox> start) {
  const std::vector<Pressable> buttons = PressableButtons(engine);
  if (buttons.empty()) return;
  std::optional<HitBox> from = Box(engine);
  if (!from) from = start;
  if (!from) {
    // Nothing to walk from: the walk starts at the top, as a page is read.
    const Pressable* first = &buttons.front();
    for (const Pressable& p : buttons) {
      if (p.box.y < first->box.y || (p.box.y == first->box.y && p.box.x < first->box.x)) first = &p;
    }
    scene_ = engine.CurrentSceneName();
    name_ = first->button->gameObject().name();
    return;
  }
  const float dx = dir == Direction::kLeft ? -1.f : dir == Direction::kRight ? 1.f : 0.f;
  const float dy = dir == Direction::kUp ? -1.f : dir == Direction::kDown ? 1.f : 0.f;
  const Pressable* best = nullptr;
  float bestScore = 0;
  for (const Pressable& p : buttons) {
    const float ox = p.box.x - from->x, oy = p.box.y - from->y;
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

std::optional<HitBox> MenuFocus::Box(const platform::Engine& engine) const {
  if (name_.empty() || scene_ != engine.CurrentSceneName()) return std::nullopt;
  for (const Pressable& p : PressableButtons(engine)) {
    if (p.button->gameObject().name() == name_) return p.box;
  }
  return std::nullopt;
}

bool MenuFocus::Press(platform::Engine& engine) const {
  if (name_.empty() || scene_ != engine.CurrentSceneName()) return false;
  for (const Pressable& p : PressableButtons(engine)) {
    if (p.button->gameObject().name() == name_) return p.button->Press();
  }
  return false;
}

}  // namespace client
