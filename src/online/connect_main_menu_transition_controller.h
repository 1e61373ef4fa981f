#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace platform {
class GameObject;
}

namespace online {

// The lobby's ways back: to the main menu (the service left), out of a room
// (back to the lobby's buttons), and into the lobby again.
class ConnectMainMenuTransitionController : public platform::Behaviour<ConnectMainMenuTransitionController> {
 public:
  static constexpr const char* kTypeName = "ConnectMainMenuTransitionController";

  void BackButton();
  void BackToConnectMenu();
  void CloseAllMenus();
  void LoadMainMenu();
  void LoadConnectMainMenu();

  static void Bind(platform::Binder<ConnectMainMenuTransitionController>& b);

  platform::Ref<platform::GameObject> headerText, menuButtons, loadingPanel, createRoomPanel, roomPanel, errorPanel,
      roomBrowserPanel;
  platform::Ref<platform::GameObject> screenSwipe;
  std::string mainMenuScene;
  std::string connectMainMenu;
};

}  // namespace online
