#pragma once

// Pieces every menu screen is made of: the persistent managers, a backdrop,
// the swipe overlay, a pop-up, a fighter and a block of text.

#include <memory>
#include <string>
#include <string_view>

#include "platform/anim/anim_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace platform {
class Button;
class Component;
class TextLabel;
}  // namespace platform

namespace scenes {

// Drawing layers of the menus: backdrop, content, pop-ups, the swipe on top.
inline constexpr int kBackdropLayer = -10;
inline constexpr int kPopupLayer = 10;
inline constexpr int kSwipeLayer = 100;

// The game's identifiers with the ad service, for every screen that may start it.
inline constexpr const char* kAndroidAdsGameId = "sword-duel-android";
inline constexpr const char* kIOSAdsGameId = "sword-duel-ios";

// GameManager and the audio manager, as every menu scene needs them.
void PlacePersistents(platform::Engine& e);
// A full-screen backdrop drawn with `look` ("backdrop.menu", ...).
platform::GameObject& Backdrop(platform::Engine& e, std::string name, std::string look);
// The hidden swipe overlay named "screenSwipe", large enough to cover the
// screen at any rotation.
platform::GameObject& SwipeOverlay(platform::Engine& e);
// A pop-up panel ("popup") centred at (x, y), hidden unless `shown`.
platform::GameObject& Popup(platform::Engine& e, std::string name, platform::GameObject* parent, float x, float y,
                            float w, float h, bool shown = false);
// A button on a pop-up, drawn above it.
platform::Button& PopupButton(platform::Engine& e, std::string name, platform::GameObject& popup,
                              platform::Component& target, std::string_view op, std::string caption, float x, float y,
                              float w = 260);
// A fighter drawn as "fighter.<character>", running `clips`.
platform::GameObject& Fighter(platform::Engine& e, std::string name, platform::GameObject* parent,
                              const std::string& character, float x, float y,
                              std::shared_ptr<const platform::AnimController> clips);
// A block of text wrapped at `width`.
platform::TextLabel& TextBlock(platform::Engine& e, std::string name, platform::GameObject* parent, std::string text,
                               float x, float y, float width, float size = 28);

}  // namespace scenes
