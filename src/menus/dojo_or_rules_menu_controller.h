#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace menus {

// The choice between the tutorial dojo and the rules pages.
class DojoOrRulesMenuController : public platform::Behaviour<DojoOrRulesMenuController> {
 public:
  static constexpr const char* kTypeName = "DojoOrRulesMenuController";

  void DojoButton();
  void RulesButton();
  void LoadDojoScene();
  // Stops the main-menu music: the rules play the dojo's ambience instead.
  void LoadRulesScene();

  static void Bind(platform::Binder<DojoOrRulesMenuController>& b) {
    b.Op("DojoButton", &DojoOrRulesMenuController::DojoButton)
        .Op("RulesButton", &DojoOrRulesMenuController::RulesButton)
        .Op("LoadDojoScene", &DojoOrRulesMenuController::LoadDojoScene)
        .Op("LoadRulesScene", &DojoOrRulesMenuController::LoadRulesScene)
        .Field("dojoScene", &DojoOrRulesMenuController::dojoScene)
        .Field("rulesScene", &DojoOrRulesMenuController::rulesScene)
        .Field("loadTime", &DojoOrRulesMenuController::loadTime);
  }

  std::string dojoScene, rulesScene;
  float loadTime = 0.5f;
  platform::Ref<platform::GameObject> menuButtons, screenSwipe;
};

}  // namespace menus
