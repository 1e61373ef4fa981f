#include "scenes/duel_scene_kit.h"

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "platform/ui/text_label.h"
#include "scenes/scene_kit.h"

namespace scenes::duel_kit {

void PlaceManagers(platform::Engine& e) {
  Place(e, "GameManager", nullptr).AddComponent<core::GameManager>();
  core::PlaceAudioManager(e);
}

platform::GameObject& SwipeOverlay(platform::Engine& e) {
  // The diagonal of the screen, so no corner shows at any rotation.
  return Hidden(Panel(e, "screenSwipe", nullptr, "swipe", kScreenWidth / 2, kScreenHeight / 2, 1500, 1500, {},
                      kSwipeLayer));
}

platform::GameObject& Backdrop(platform::Engine& e, std::string name, platform::GameObject* parent, std::string look) {
  return Panel(e, std::move(name), parent, std::move(look), kScreenWidth / 2, kScreenHeight / 2, kScreenWidth,
               kScreenHeight, {}, kBackdropLayer);
}

platform::GameObject& Popup(platform::Engine& e, std::string name, platform::GameObject* parent, std::string caption,
                            float x, float y, float w, float h) {
  auto& o = Panel(e, std::move(name), parent, "popup", x, y, w, h, {}, kPopupLayer);
  o.AddComponent<platform::TextLabel>(std::move(caption), 34);
  return Hidden(o);
}

}  // namespace scenes::duel_kit
