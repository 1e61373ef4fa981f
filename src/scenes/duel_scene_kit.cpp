/*
 * Builds the pieces that duel screens share: managers, backdrop, overlays, notices, toggle bars
 * and side plates. The builders keep no state of their own; they place objects in the engine they
 * are given and, apart from the managers, hand back a reference for the scene to wire into its
 * components. Swipe overlays and notices come back hidden. A bar has to exist before its toggles,
 * which are its children and are measured from its centre.
 */
#include "scenes/duel_scene_kit.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/ui/text_label.h"
#include "platform/ui/visual.h"
#include "scenes/menu_clips.h"
#include "scenes/scene_kit.h"

namespace scenes::duel_kit {

void PlaceManagers(platform::Engine& e) {
  Place(e, "GameManager", nullptr).AddComponent<core::GameManager>();
  core::PlaceAudioManager(e);
}

platform::GameObject& SwipeOverlay(platform::Engine& e) {
  // The diagonal of the screen, so no corner shows at any rotation.
  return Hidden(
      Panel(e, "screenSwipe", nullptr, "swipe", kScreenWidth / 2, kScreenHeight / 2, 1500, 1500, {}, kSwipeLayer));
}

// Coordinates count from the parent, so a parent must stand at the origin for the picture to fill
// the screen.
platform::GameObject& Backdrop(platform::Engine& e, std::string name, platform::GameObject* parent, std::string look) {
  return Panel(e, std::move(name), parent, std::move(look), kScreenWidth / 2, kScreenHeight / 2, kScreenWidth,
               kScreenHeight, {}, kBackdropLayer);
}

platform::GameObject& Notice(platform::Engine& e, std::string name, platform::GameObject* parent, std::string caption,
                             float x, float y, float w, float h) {
  auto& o = Panel(e, std::move(name), parent, "panel", x, y, w, h, {96, 30, 28, 235}, kPopupLayer);
  // The caption sits on the panel object itself, so hiding or showing the notice takes both
  // together.
  o.AddComponent<platform::TextLabel>(std::move(caption), 34);
  return Hidden(o);
}

platform::GameObject& ResultFighter(platform::Engine& e, std::string name, float x) {
  constexpr float kWidth = 150, kHeight = 220, kFeetY = 700;
  // A panel is placed by its centre: feet at 700 and a height of 220 put it at 590.
  auto& o = Panel(e, std::move(name), nullptr, "fighter.hitori", x, kFeetY - kHeight / 2, kWidth, kHeight);
  Animate(o, StandingClips());
  return o;
}

namespace {
constexpr float kToggleWidth = 116, kToggleHeight = 68, kToggleGap = 12;
// The caption's column at the bar's left end; the toggles fill the rest.
constexpr float kCaptionWidth = 118;
}  // namespace

platform::GameObject& Bar(platform::Engine& e, std::string name, platform::GameObject* parent, std::string caption,
                          float x) {
  // Denser than the bar's default, so the caption reads over a light floor.
  auto& bar =
      Panel(e, std::move(name), parent, "bar", x, kBarY, kBarWidth, kBarHeight, {18, 14, 22, 205}, kControlLayer);
  // The name was moved into the panel above, so it is read back from the bar.
  Label(e, bar.name() + "Caption", &bar, std::move(caption), -kBarWidth / 2 + kCaptionWidth / 2, 0, 22,
        {244, 218, 150, 255});
  return bar;
}

platform::GameObject& BarToggle(platform::Engine& e, std::string name, platform::GameObject& bar, int i,
                                std::string caption) {
  // Counted from the bar's left edge, the centres fall at 118 + 58 = 176, then every 128: 304 and
  // 432. Three toggles therefore end at 490, and the index is not checked against the bar's width.
  const float first = -kBarWidth / 2 + kCaptionWidth + kToggleWidth / 2;
  auto& toggle = Panel(e, std::move(name), &bar, "toggle", first + (kToggleWidth + kToggleGap) * static_cast<float>(i),
                       0, kToggleWidth, kToggleHeight, {}, kControlLayer + 1);
  toggle.AddComponent<platform::TextLabel>(std::move(caption), 26);
  return toggle;
}

platform::TextLabel& SidePlate(platform::Engine& e, std::string name, platform::GameObject* parent, std::string text,
                               PlateSide side, int line) {
  // Index 2 is the left side's innermost marker; the right plate mirrors the same distance from
  // the other edge.
  const float inner = HitPointX(2) + 40;  // just inside the hit points
  const bool left = side == PlateSide::kLeft;
  auto& l = Label(e, std::move(name), parent, std::move(text), left ? inner : kScreenWidth - inner,
                  kHitPointY + line * kPlateLineGap, line == 0 ? kPlateSize : kPlateLineSize, kPlateColour);
  l.align = left ? platform::TextLabel::Align::kLeft : platform::TextLabel::Align::kRight;
  return l;
}

}  // namespace scenes::duel_kit
