#pragma once

// Pieces the local duel's screens share: the persistent managers, the swipe
// overlay, a pop-up and a full-screen backdrop.

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace scenes::duel_kit {

// Drawing layers: backdrops, the world, controls, pop-ups, the swipe on top.
inline constexpr int kBackdropLayer = -10;
inline constexpr int kWorldLayer = 0;
inline constexpr int kControlLayer = 5;
inline constexpr int kPopupLayer = 10;
inline constexpr int kSwipeLayer = 100;

// GameManager and the audio manager (later copies remove themselves).
void PlaceManagers(platform::Engine& e);
// The hidden overlay "screenSwipe", large enough to cover the screen at any angle.
platform::GameObject& SwipeOverlay(platform::Engine& e);
// A full-screen backdrop under `parent`.
platform::GameObject& Backdrop(platform::Engine& e, std::string name, platform::GameObject* parent, std::string look);
// A pop-up panel with a caption, centred at (x, y); hidden.
platform::GameObject& Popup(platform::Engine& e, std::string name, platform::GameObject* parent, std::string caption,
                            float x, float y, float w = 520, float h = 140);

}  // namespace scenes::duel_kit
