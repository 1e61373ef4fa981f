#pragma once

// Small helpers that let scene builders read like data: an object with a
// look, a label, a button bound by name, a hidden object.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/anim_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace platform {
class Animator;
class Button;
class TextLabel;
}  // namespace platform

namespace scenes {

// The logical screen: 1280x720, origin at the top-left, y down.
inline constexpr float kScreenWidth = 1280;
inline constexpr float kScreenHeight = 720;

// An object at (x, y) under `parent` (nullptr: a root).
platform::GameObject& Place(platform::Engine& e, std::string name, platform::GameObject* parent, float x = 0,
                            float y = 0);
// An object drawn with `look` at (x, y), w x h.
platform::GameObject& Panel(platform::Engine& e, std::string name, platform::GameObject* parent, std::string look,
                            float x, float y, float w, float h, platform::Color color = {}, int layer = 0);
// A text label object.
platform::TextLabel& Label(platform::Engine& e, std::string name, platform::GameObject* parent, std::string text,
                           float x, float y, float size = 32, platform::Color color = {});
// A button drawn with the "button" look and a caption, bound to `op` of `target`.
// Like the look-alike below, it is drawn one layer above the nearest drawn
// object it sits on (a panel, a pop-up), so that it shows and takes the tap.
platform::Button& ButtonFor(platform::Engine& e, std::string name, platform::GameObject* parent,
                            platform::Component& target, std::string_view op, std::string caption, float x, float y,
                            float w = 260, float h = 72);
// A locked look-alike: drawn as a locked button; a tap tells `howToUnlock`
// in the screen's notice strip (made with the first locked button).
platform::GameObject& LockedButton(platform::Engine& e, std::string name, platform::GameObject* parent,
                                   std::string caption, std::string howToUnlock, float x, float y, float w = 260,
                                   float h = 72);
class LockedNotice;
inline constexpr const char* kLockedNoticeName = "lockedNotice";
inline constexpr int kLockedNoticeLayer = 9;  // the pop-ups' layer is 10
// The screen's notice strip that locked buttons tell through.
LockedNotice& ScreenLockedNotice(platform::Engine& e);

// Adds an animator running `controller` to the object.
platform::Animator& Animate(platform::GameObject& o, std::shared_ptr<const platform::AnimController> controller);

// Draws the object's look on `layer`.
platform::GameObject& OnLayer(platform::GameObject& o, int layer);

inline platform::GameObject& Hidden(platform::GameObject& o) {
  o.SetActive(false);
  return o;
}

}  // namespace scenes
