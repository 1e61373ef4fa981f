#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/math.h"

namespace platform {
class Animator;
class Button;
class TextInput;
class TextLabel;
class Visual;
}  // namespace platform

namespace client {

// One active object as the window sees it: what it looks like and where.
struct SceneItem {
  platform::GameObject* object = nullptr;
  platform::Visual* visual = nullptr;
  platform::TextLabel* label = nullptr;
  platform::Button* button = nullptr;
  platform::TextInput* input = nullptr;
  platform::Animator* animator = nullptr;
  platform::Vec3 position;  // world position, logical screen
  int layer = 0;            // platform::DrawLayerOf its object, or 0
  bool countdown = false;   // its animator carries the round clock's stage parameters
};

// Every active object that draws or takes taps, in drawing order: by layer,
// then scene order (parents before their children).
void CollectSceneItems(const platform::Engine& engine, std::vector<SceneItem>& out);

// The rectangle (centre x, y and size) that takes taps for an item: its
// Visual's, else an estimate of its label's.
struct HitBox {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const {
    return px >= x - w / 2 && px <= x + w / 2 && py >= y - h / 2 && py <= y + h / 2;
  }
};
HitBox HitBoxOf(const SceneItem& item);

// A button on the screen and the box that takes its taps.
struct ButtonBox {
  platform::Button* button = nullptr;
  HitBox box;
};

}  // namespace client
