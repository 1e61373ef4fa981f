/*
 * Wraps the general Panel, Label and ButtonFor builders with the sizes, layers and starting
 * visibility the menu screens share. Each helper but PlacePersistents returns a reference to what
 * it placed, so the caller can store its address or go on setting fields.
 */
#include "scenes/menu_scene_kit.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/scene_kit.h"

namespace scenes {

void PlacePersistents(platform::Engine& e) {
  Place(e, "GameManager", nullptr).AddComponent<core::GameManager>();
  core::PlaceAudioManager(e);
}

platform::GameObject& Backdrop(platform::Engine& e, std::string name, std::string look) {
  return Panel(e, std::move(name), nullptr, std::move(look), kScreenWidth / 2, kScreenHeight / 2, kScreenWidth,
               kScreenHeight, {}, kBackdropLayer);
}

platform::GameObject& SwipeOverlay(platform::Engine& e) {
  // The diagonal of the screen, so no corner shows at any angle.
  return Hidden(Panel(e, "screenSwipe", nullptr, "swipe", kScreenWidth / 2, kScreenHeight / 2, 1500, 1500,
                      {12, 12, 16, 255}, kSwipeLayer));
}

// Only the pop-up itself is deactivated. Children added later keep their own active state, so one
// that must stay hidden when the pop-up opens has to be hidden separately.
platform::GameObject& Popup(platform::Engine& e, std::string name, platform::GameObject* parent, float x, float y,
                            float w, float h, bool shown) {
  auto& o = Panel(e, std::move(name), parent, "popup", x, y, w, h, {}, kPopupLayer);
  if (!shown) o.SetActive(false);
  return o;
}

platform::Button& PopupButton(platform::Engine& e, std::string name, platform::GameObject& popup,
                              platform::Component& target, std::string_view op, std::string caption, float x, float y,
                              float w) {
  // ButtonFor draws it one layer above the pop-up's look.
  return ButtonFor(e, std::move(name), &popup, target, op, std::move(caption), x, y, w);
}

// The character completes the look's name, so "hitori" gives "fighter.hitori"; it has to be a name
// for which such a look exists.
platform::GameObject& Fighter(platform::Engine& e, std::string name, platform::GameObject* parent,
                              const std::string& character, float x, float y,
                              std::shared_ptr<const platform::AnimController> clips) {
  auto& o = Panel(e, std::move(name), parent, "fighter." + character, x, y, 220, 320);
  Animate(o, std::move(clips));
  return o;
}

// A Label with a wrap width, for text longer than one line.
platform::TextLabel& TextBlock(platform::Engine& e, std::string name, platform::GameObject* parent, std::string text,
                               float x, float y, float width, float size) {
  auto& label = Label(e, std::move(name), parent, std::move(text), x, y, size);
  label.wrapWidth = width;
  return label;
}

}  // namespace scenes
