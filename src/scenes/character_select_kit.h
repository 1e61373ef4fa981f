#pragma once

// The character screens' layout, local and online alike: the five
// characters above their buttons, the locked ones as look-alikes, the Dummy
// only once earned. The screen class carries the button fields by name.

#include <memory>

#include "platform/anim/anim_controller.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/scene_kit.h"

namespace scenes {

// The portraits hold the victory pose, blade up.
inline std::shared_ptr<const platform::AnimController> PortraitClips() {
  auto c = std::make_shared<platform::AnimController>("Portrait");
  c->State("Victory", 1.0f, true);
  return c;
}

template <class Screen>
void PlaceCharacterButtons(platform::Engine& e, Screen& menu) {
  duel_kit::Backdrop(e, "backdrop", nullptr, "backdrop.dojo");
  // A plate keeps the title clear of the backdrop's hanging scroll.
  auto& plate = Panel(e, "titlePlate", nullptr, "panel", kScreenWidth / 2, 126, 700, 72);
  Label(e, "title", &plate, "CHOOSE YOUR FIGHTER", 0, 0, 40);
  menu.screenSwipe = &duel_kit::SwipeOverlay(e);

  auto col = [](int i) { return 190.f + 225.f * static_cast<float>(i); };
  // Wide enough for "NAGATOMO" with room to spare; columns stay 225 apart.
  const float y = 560, w = 214;
  // Each character stands above its button, blade raised so that no weapon
  // crosses a neighbour; the Dummy's stands on its button, which is shown
  // only once it is earned. Feet on the floor line; short enough that a
  // raised staff stays under the title.
  constexpr float kPortraitHeight = 205, kPortraitY = 500 - kPortraitHeight / 2;
  auto portrait = [&](const char* name, platform::GameObject* parent, const char* look, float x, float py) {
    Animate(Panel(e, name, parent, look, x, py, 150, kPortraitHeight), PortraitClips());
  };
  portrait("portraitHitori", nullptr, "fighter.hitori", col(0), kPortraitY);
  portrait("portraitIbara", nullptr, "fighter.ibara", col(1), kPortraitY);
  portrait("portraitMai", nullptr, "fighter.mai", col(2), kPortraitY);
  portrait("portraitNagatomo", nullptr, "fighter.nagatomo", col(3), kPortraitY);

  // Captions small enough that the longest name keeps clear of its button's edges.
  auto named = [](platform::GameObject& o) -> platform::GameObject& {
    o.GetComponent<platform::TextLabel>()->fontSize = 26;
    return o;
  };
  menu.hitoriButton =
      &named(ButtonFor(e, "hitoriButton", nullptr, menu, "SelectPlayerHitori", "HITORI", col(0), y, w).gameObject());
  menu.fakeIbaraButton =
      &named(LockedButton(e, "fakeIbaraButton", nullptr, "IBARA", "Win a 1ST DAN run to unlock IBARA.", col(1), y, w));
  menu.ibaraButton = &Hidden(
      named(ButtonFor(e, "ibaraButton", nullptr, menu, "SelectPlayerIbara", "IBARA", col(1), y, w).gameObject()));
  menu.fakeMaiButton =
      &named(LockedButton(e, "fakeMaiButton", nullptr, "MAI", "Win a 5TH DAN run to unlock MAI.", col(2), y, w));
  menu.maiButton =
      &Hidden(named(ButtonFor(e, "maiButton", nullptr, menu, "SelectPlayerMai", "MAI", col(2), y, w).gameObject()));
  menu.fakeNagatomoButton = &named(LockedButton(e, "fakeNagatomoButton", nullptr, "NAGATOMO",
                                                "Win a 10TH DAN run to unlock NAGATOMO.", col(3), y, w));
  menu.nagatomoButton = &Hidden(named(
      ButtonFor(e, "nagatomoButton", nullptr, menu, "SelectPlayerNagatomo", "NAGATOMO", col(3), y, w).gameObject()));
  auto& dummyButton = Hidden(
      named(ButtonFor(e, "dummyButton", nullptr, menu, "SelectPlayerDummy", "DUMMY", col(4), y, w).gameObject()));
  menu.dummyButton = &dummyButton;
  portrait("portraitDummy", &dummyButton, "fighter.dummy", 0, kPortraitY - y);
}

}  // namespace scenes
