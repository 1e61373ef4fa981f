#pragma once

// Pieces the local duel's screens share: the persistent managers, the swipe
// overlay, a notice, a full-screen backdrop, and the layout of a duel (the
// arena's and the dojo's): fighters, hit points, pause button and the bars.

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "scenes/scene_kit.h"

namespace platform {
class TextLabel;
}

namespace scenes::duel_kit {

// Drawing layers: backdrops, the world, controls, pop-ups, the swipe on top.
inline constexpr int kBackdropLayer = -10;
inline constexpr int kWorldLayer = 0;
inline constexpr int kControlLayer = 5;
inline constexpr int kPopupLayer = 10;
inline constexpr int kSwipeLayer = 100;

// A duel's layout. The fighters (220x360, centred) stand with their feet
// above the bars along the bottom edge; the clock takes the top centre, the
// hit points the top corners, the pause button sits under the opponent's.
inline constexpr float kPlayerX = 430, kOpponentX = 850, kFighterY = 415;
inline constexpr float kFighterWidth = 220, kFighterHeight = 360;
inline constexpr float kHitPointY = 60, kPauseX = 1190, kPauseY = 130;
// The round clock's centre: below the banner an ad may show at the top centre.
inline constexpr float kClockY = 132;
// The x of hit point `i` (0-2 the player's from the left, 3-5 the opponent's from the right).
inline constexpr float HitPointX(int i) { return i < 3 ? 90.f + 56 * i : kScreenWidth - 90.f - 56 * (i - 3); }
// A bar is a strip with its caption (TAUNT, ATTACK) at its left end and three
// toggles (HIGH, MID, LOW) after it.
inline constexpr float kBarY = 664, kBarWidth = 500, kBarHeight = 84;
inline constexpr float kTauntBarX = 270, kAttackBarX = kScreenWidth - 270;

// The opponent's side wears its own colours, so a mirror match reads as two fighters.
inline constexpr platform::Color kOpponentSide{226, 222, 208, 255};
// The plates just inside the hit points: "YOU" on the player's side, the
// opponent's name on the other, and the opponent's taunt a line below it.
inline constexpr platform::Color kPlateColour{244, 218, 150, 255};
inline constexpr float kPlateSize = 30, kPlateLineSize = 24, kPlateLineGap = 40;
enum class PlateSide { kLeft, kRight };
// A plate label on `parent` at its side; `line` 0 the plate itself, 1 the line below it.
platform::TextLabel& SidePlate(platform::Engine& e, std::string name, platform::GameObject* parent, std::string text,
                               PlateSide side, int line = 0);

// GameManager and the audio manager (later copies remove themselves).
void PlaceManagers(platform::Engine& e);
// The hidden overlay "screenSwipe", large enough to cover the screen at any angle.
platform::GameObject& SwipeOverlay(platform::Engine& e);
// A full-screen backdrop under `parent`.
platform::GameObject& Backdrop(platform::Engine& e, std::string name, platform::GameObject* parent, std::string look);
// A framed notice with a caption, centred at (x, y), drawn above the screen's
// panels; hidden. A panel, not a pop-up: two may show at once and neither
// dims the other or the buttons.
platform::GameObject& Notice(platform::Engine& e, std::string name, platform::GameObject* parent, std::string caption,
                             float x, float y, float w = 560, float h = 100);
// A results screen's fighter standing on the floor at `x`, beneath the
// readouts and the reward notices, with room on both sides to lie fallen.
platform::GameObject& ResultFighter(platform::Engine& e, std::string name, float x);
// A bar drawn as "bar" at (x, kBarY) on `parent`, with its caption.
platform::GameObject& Bar(platform::Engine& e, std::string name, platform::GameObject* parent, std::string caption,
                          float x);
// Toggle `i` (0 HIGH, 1 MID, 2 LOW) of a bar, drawn as "toggle" with `caption`, taking no calls yet.
platform::GameObject& BarToggle(platform::Engine& e, std::string name, platform::GameObject& bar, int i,
                                std::string caption);

}  // namespace scenes::duel_kit
