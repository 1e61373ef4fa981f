// "DojoOrRules" (scene 9): the tutorial dojo or the rules pages.
#include "menus/dojo_or_rules_menu_controller.h"
#include "platform/engine/scene_catalog.h"
#include "scenes/menu_scene_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/screen_flow.h"

namespace scenes {
namespace {

void BuildDojoOrRules(platform::Engine& e) {
  PlacePersistents(e);
  Backdrop(e, "backdrop", "backdrop.dojo");
  auto& root = Place(e, "DojoOrRulesMenuController", nullptr);
  auto& choice = root.AddComponent<menus::DojoOrRulesMenuController>();
  choice.dojoScene = flow::To(flow::kDojoOrRules, "dojoButton");
  choice.rulesScene = flow::To(flow::kDojoOrRules, "rulesButton");

  // On a panel of their own, clear of the hanging scroll behind them.
  auto& buttons = Panel(e, "menuButtons", nullptr, "panel", 640, 330, 980, 300);
  choice.menuButtons = &buttons;
  Label(e, "question", &buttons, "TRAIN IN THE DOJO, OR READ THE RULES?", 0, -75, 40);
  ButtonFor(e, "dojoButton", &buttons, choice, "DojoButton", "DOJO", -200, 55, 320);
  ButtonFor(e, "rulesButton", &buttons, choice, "RulesButton", "RULES", 200, 55, 320);
  choice.screenSwipe = &SwipeOverlay(e);
}

const bool kRegistered = platform::SceneCatalog::Register(std::string(flow::kDojoOrRules), &BuildDojoOrRules);

}  // namespace
}  // namespace scenes
