#pragma once

#include <memory>
#include <string>
#include <vector>

#include "leaderboard/backend_client_flow.h"
#include "platform/engine/component.h"
#include "platform/engine/per_engine.h"
#include "platform/engine/ref.h"
#include "platform/multiplayer/multiplayer_listener.h"

namespace platform {
class GameObject;
class TextInput;
class TextLabel;
}  // namespace platform

namespace online {

class Room_Button;

// The lobby: signs in to the backend for the display name, connects to the
// multiplayer service, joins its lobby and offers the ways to an opponent
// (quick match, create, browse, join-or-create). The room's master client
// starts the match with a synced load once the room is full. It listens to
// the service while it is enabled.
class Online_Launcher : public platform::Behaviour<Online_Launcher, leaderboard::BackendClientFlow>,
                        public platform::MultiplayerListener {
 public:
  static constexpr const char* kTypeName = "Online_Launcher";

  // The live lobby controller; the room browser's entries reach it here.
  static inline platform::PerEngine<Online_Launcher> instance;

  Online_Launcher() = default;
  Online_Launcher(const Online_Launcher& other);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void QuickMatch();
  void CreateRoom();
  void OpenRoomCreate();
  void OpenRoomBrowser();
  void CloseRoomBrowser();
  void JoinRoom(const platform::RoomInfo& room);
  void LeaveRoom();
  void CloseErrorScreen();
  void StartMatch();
  void SubmitNameButton();
  void QuickJoin();
  void FindOrCreateRoom();
  void ActivateMenuCharacter();
  void CloseMenus();
  void ListAllPlayers();
  // The error panel's way to try again after the connection failed: signs in
  // anew and connects again.
  void Reconnect();

  std::weak_ptr<char> ListenerLifetime() const override { return alive_; }
  void OnConnectedToMaster() override;
  void OnDisconnected(platform::DisconnectCause cause) override;
  void OnJoinedLobby() override;
  void OnRoomListUpdate(const std::vector<platform::RoomInfo>& rooms) override;
  void OnJoinedRoom() override;
  void OnCreateRoomFailed(platform::RoomFailure code, const std::string& message) override;
  void OnJoinRandomFailed(platform::RoomFailure code, const std::string& message) override;
  void OnLeftRoom() override;
  void OnPlayerEnteredRoom(const platform::Player& player) override;
  void OnPlayerLeftRoom(const platform::Player& player) override;
  void OnMasterClientSwitched(const platform::Player& newMaster) override;

  static void Bind(platform::Binder<Online_Launcher>& b);

  platform::Ref<platform::GameObject> submitButton, nameWindow;
  platform::Ref<platform::TextInput> nameInput;
  std::string loggedInScorelyId;
  std::string nameToDisplay;
  platform::Ref<platform::GameObject> loadingScreen;
  platform::Ref<platform::TextLabel> loadingText;
  platform::Ref<platform::GameObject> loadingScreenBackButton;
  platform::Ref<platform::GameObject> menuButtons, createRoomScreen, roomScreen;
  platform::Ref<platform::TextLabel> playerNameLabel;
  std::vector<platform::Ref<platform::TextLabel>> allPlayerNames;
  platform::Ref<platform::GameObject> errorScreen;
  platform::Ref<platform::TextLabel> errorText;
  platform::Ref<platform::GameObject> roomBrowserScreen;
  platform::Ref<Room_Button> theRoomButton;
  std::vector<platform::Ref<Room_Button>> allRoomButtons;
  std::string levelToPlay;
  platform::Ref<platform::GameObject> startButton;
  platform::Ref<platform::GameObject> katana, daggers, longsword, staff, dummy;
  // The error panel's two controls: the one back to the menu (a room that
  // failed) and the one that connects again (a connection that failed).
  platform::Ref<platform::GameObject> closeErrorButton, retryButton;
  // The longest the lobby waits, in unscaled seconds, from asking to connect
  // to being in the service's lobby; then it gives up and says so.
  float connectWaitSeconds = 20;

 protected:
  const leaderboard::FlowSettings& Settings() const override;
  void OnLoginReply(bool hasDisplayName) override;
  void OnNameAccepted() override;
  void OnFailure() override;
  platform::GameObject* RowsParent() const override { return nullptr; }
  platform::GameObject* RowTemplate() const override { return nullptr; }
  platform::TextInput* NameInput() const override { return nameInput.get(); }

 private:
  void SetNickName();
  // The player's online rating, for the quick match to go by.
  void FetchMatchRating();
  void SetLoading(const std::string& text);
  void ShowNameWindow(bool shown);
  void RebuildRoomButtons();
  void Connect();
  void ShowError(const std::string& text, bool connectionFailed);
  void ConnectionFailed(platform::DisconnectCause cause);

  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
  bool listening_ = false;
  bool connectAsked_ = false;  // the service took the connect request
  // Asked to connect and not in the service's lobby yet, since this unscaled time.
  bool connecting_ = false;
  double connectingSince_ = 0;
  // The lobby's rooms as the updates built them up: the service sends only
  // what changed, the browser shows them all.
  std::vector<platform::RoomInfo> rooms_;
};

}  // namespace online
