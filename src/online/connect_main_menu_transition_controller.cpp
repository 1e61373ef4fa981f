/*
 * Runs the ways out of the lobby's screens. Both exits first hide the panels through
 * CloseAllMenus. BackButton then disconnects, shows the swipe and loads the main menu half a
 * second later, while BackToConnectMenu only asks the service to leave the room.
 */
#include "online/connect_main_menu_transition_controller.h"

#include "core/audio_manager.h"
#include "core/screen_transition.h"
#include "online/online_service.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/multiplayer_service.h"

namespace online {

void ConnectMainMenuTransitionController::CloseAllMenus() {
  core::SetActiveAll({headerText.get(), menuButtons.get(), loadingPanel.get(), createRoomPanel.get(), roomPanel.get(),
                      errorPanel.get(), roomBrowserPanel.get()},
                     false);
}

void ConnectMainMenuTransitionController::BackButton() {
  CloseAllMenus();
  if (auto* service = Service(engine())) service->Disconnect();
  // No turn and no cue on this way out.
  core::SetActiveAll({screenSwipe.get()}, true);
  // The name is the one Bind registers for LoadMainMenu, so the two strings must change together.
  // The delay leaves the swipe 0.5 seconds on screen before the scene goes.
  Invoke("LoadMainMenu", 0.5f);
}

void ConnectMainMenuTransitionController::LoadMainMenu() {
  if (auto* audio = core::AudioManager::instance.get(engine())) audio->StopAllSound();
  engine().LoadScene(mainMenuScene);
}

// Shows no panel itself: the lobby's buttons come back in Online_Launcher::OnLeftRoom, once the
// service reports the room left.
void ConnectMainMenuTransitionController::BackToConnectMenu() {
  CloseAllMenus();
  if (auto* service = Service(engine())) service->LeaveRoom(true);
}

void ConnectMainMenuTransitionController::LoadConnectMainMenu() { engine().LoadScene(connectMainMenu); }

void ConnectMainMenuTransitionController::Bind(platform::Binder<ConnectMainMenuTransitionController>& b) {
  using C = ConnectMainMenuTransitionController;
  b.Op("BackButton", &C::BackButton)
      .Op("BackToConnectMenu", &C::BackToConnectMenu)
      .Op("CloseAllMenus", &C::CloseAllMenus)
      .Op("LoadMainMenu", &C::LoadMainMenu)
      .Op("LoadConnectMainMenu", &C::LoadConnectMainMenu);
  b.Field("mainMenuScene", &C::mainMenuScene).Field("connectMainMenu", &C::connectMainMenu);
}

}  // namespace online
