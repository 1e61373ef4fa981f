// "PlayerSelect": the five characters; locked ones as look-alikes, the
// Dummy only once earned.
#include "duel/player_select.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "platform/ui/visual.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/scene_kit.h"

namespace scenes {
namespace {

void BuildPlayerSelect(platform::Engine& e) {
  duel_kit::PlaceManagers(e);
  duel_kit::Backdrop(e, "backdrop", nullptr, "backdrop.dojo");
  Label(e, "title", nullptr, "CHOOSE YOUR FIGHTER", kScreenWidth / 2, 90, 48);

  auto& menu = Place(e, "PlayerSelect", nullptr).AddComponent<duel::PlayerSelect>();
  menu.arenaScene = "Arena";
  menu.screenSwipe = &duel_kit::SwipeOverlay(e);

  auto col = [](int i) { return 190.f + 225.f * static_cast<float>(i); };
  // Wide enough for "NAGATOMO" with room to spare; columns stay 225 apart.
  const float y = 560, w = 214;
  // Each character stands above its button.
  const char* looks[] = {"fighter.hitori", "fighter.ibara", "fighter.mai", "fighter.nagatomo", "fighter.dummy"};
  const char* names[] = {"portraitHitori", "portraitIbara", "portraitMai", "portraitNagatomo", "portraitDummy"};
  for (int i = 0; i < 5; ++i) Panel(e, names[i], nullptr, looks[i], col(i), 340, 180, 320);

  menu.hitoriButton =
      &ButtonFor(e, "hitoriButton", nullptr, menu, "SelectPlayerHitori", "HITORI", col(0), y, w).gameObject();
  menu.fakeIbaraButton = &LockedButton(e, "fakeIbaraButton", nullptr, "IBARA", col(1), y, w);
  menu.ibaraButton =
      &Hidden(ButtonFor(e, "ibaraButton", nullptr, menu, "SelectPlayerIbara", "IBARA", col(1), y, w).gameObject());
  menu.fakeMaiButton = &LockedButton(e, "fakeMaiButton", nullptr, "MAI", col(2), y, w);
  menu.maiButton =
      &Hidden(ButtonFor(e, "maiButton", nullptr, menu, "SelectPlayerMai", "MAI", col(2), y, w).gameObject());
  menu.fakeNagatomoButton = &LockedButton(e, "fakeNagatomoButton", nullptr, "NAGATOMO", col(3), y, w);
  menu.nagatomoButton = &Hidden(
      ButtonFor(e, "nagatomoButton", nullptr, menu, "SelectPlayerNagatomo", "NAGATOMO", col(3), y, w).gameObject());
  menu.dummyButton =
      &Hidden(ButtonFor(e, "dummyButton", nullptr, menu, "SelectPlayerDummy", "DUMMY", col(4), y, w).gameObject());
}

const bool kRegistered = platform::SceneCatalog::Register("PlayerSelect", &BuildPlayerSelect);

}  // namespace
}  // namespace scenes
