#pragma once

// The character screens' layout, local and online alike: the five
// characters above their buttons, the locked ones as look-alikes, the Dummy
// only once earned. The screen class carries the button fields by name.

#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/scene_kit.h"

namespace scenes {

template <class Screen>
void PlaceCharacterButtons(platform::Engine& e, Screen& menu) {
  duel_kit::Backdrop(e, "backdrop", nullptr, "backdrop.dojo");
  Label(e, "title", nullptr, "CHOOSE YOUR FIGHTER", kScreenWidth / 2, 90, 48);
  menu.screenSwipe = &duel_kit::SwipeOverlay(e);

  auto col = [](int i) { return 190.f + 225.f * static_cast<float>(i); };
  const float y = 560;
  // Each character stands above its button.
  const char* looks[] = {"fighter.hitori", "fighter.ibara", "fighter.mai", "fighter.nagatomo", "fighter.dummy"};
  const char* names[] = {"portraitHitori", "portraitIbara", "portraitMai", "portraitNagatomo", "portraitDummy"};
  for (int i = 0; i < 5; ++i) Panel(e, names[i], nullptr, looks[i], col(i), 340, 180, 320);

  menu.hitoriButton =
      &ButtonFor(e, "hitoriButton", nullptr, menu, "SelectPlayerHitori", "HITORI", col(0), y, 200).gameObject();
  menu.fakeIbaraButton = &LockedButton(e, "fakeIbaraButton", nullptr, "IBARA", col(1), y, 200);
  menu.ibaraButton =
      &Hidden(ButtonFor(e, "ibaraButton", nullptr, menu, "SelectPlayerIbara", "IBARA", col(1), y, 200).gameObject());
  menu.fakeMaiButton = &LockedButton(e, "fakeMaiButton", nullptr, "MAI", col(2), y, 200);
  menu.maiButton =
      &Hidden(ButtonFor(e, "maiButton", nullptr, menu, "SelectPlayerMai", "MAI", col(2), y, 200).gameObject());
  menu.fakeNagatomoButton = &LockedButton(e, "fakeNagatomoButton", nullptr, "NAGATOMO", col(3), y, 200);
  menu.nagatomoButton = &Hidden(
      ButtonFor(e, "nagatomoButton", nullptr, menu, "SelectPlayerNagatomo", "NAGATOMO", col(3), y, 200).gameObject());
  menu.dummyButton =
      &Hidden(ButtonFor(e, "dummyButton", nullptr, menu, "SelectPlayerDummy", "DUMMY", col(4), y, 200).gameObject());
}

}  // namespace scenes
