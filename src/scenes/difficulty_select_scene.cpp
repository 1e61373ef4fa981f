// "DifficultySelect": the four difficulties; the locked ones as look-alikes.
#include "duel/difficulty_select.h"
#include "platform/engine/scene_catalog.h"
#include "platform/ui/button.h"
#include "scenes/duel_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

void BuildDifficultySelect(platform::Engine& e) {
  duel_kit::PlaceManagers(e);
  duel_kit::Backdrop(e, "backdrop", nullptr, "backdrop.dojo");
  // A plate keeps the title clear of the backdrop's hanging scroll.
  // Below the banner an ad may show at the top centre.
  auto& plate = Panel(e, "titlePlate", nullptr, "panel", kScreenWidth / 2, 128, 700, 80);
  Label(e, "title", &plate, "CHOOSE YOUR RANK", 0, 0, 44);

  auto& menu = Place(e, "DifficultySelect", nullptr).AddComponent<duel::DifficultySelect>();
  menu.selectPlayerScene = flow::To(flow::kDifficultySelect, "easyButton");
  menu.screenSwipe = &duel_kit::SwipeOverlay(e);

  const float x = kScreenWidth / 2;
  auto row = [](int i) { return 240.f + 110.f * static_cast<float>(i); };
  menu.easyButton =
      &ButtonFor(e, "easyButton", nullptr, menu, "SelectDifficultyEasy", "1ST DAN", x, row(0)).gameObject();
  // A real button and its look-alike share a place; the first frame shows one of them.
  menu.fakeMediumButton =
      &LockedButton(e, "fakeMediumButton", nullptr, "5TH DAN", "Win a 1ST DAN run to unlock 5TH DAN.", x, row(1));
  menu.mediumButton = &Hidden(
      ButtonFor(e, "mediumButton", nullptr, menu, "SelectDifficultyIntermediate", "5TH DAN", x, row(1)).gameObject());
  menu.fakeHardButton =
      &LockedButton(e, "fakeHardButton", nullptr, "10TH DAN", "Win a 5TH DAN run to unlock 10TH DAN.", x, row(2));
  menu.hardButton =
      &Hidden(ButtonFor(e, "hardButton", nullptr, menu, "SelectDifficultyExpert", "10TH DAN", x, row(2)).gameObject());
  menu.fakeChaosButton =
      &LockedButton(e, "fakeChaosButton", nullptr, "SHIKATSU", "Win a 10TH DAN run to unlock SHIKATSU.", x, row(3));
  menu.chaosButton =
      &Hidden(ButtonFor(e, "chaosButton", nullptr, menu, "SelectDifficultyChaos", "SHIKATSU", x, row(3)).gameObject());
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kDifficultySelect), &BuildDifficultySelect);

}  // namespace
}  // namespace scenes
