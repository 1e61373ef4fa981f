#include "online/online_launcher.h"

#include <algorithm>

#include "core/game_manager.h"
#include "net/display_name_rule.h"
#include "online/online_service.h"
#include "online/own_rating.h"
#include "online/room_button.h"
#include "platform/backend/backend_service.h"
#include "platform/engine/game_object.h"
#include "platform/multiplayer/multiplayer_service.h"
#include "platform/ui/text_input.h"
#include "platform/ui/text_label.h"

namespace online {

namespace {

// A lobby room: two players.
platform::RoomOptions DuelRoom() {
  platform::RoomOptions options;
  // OnPlayerEnteredRoom compares the player count with this limit, so it also decides when the
  // match starts.
  options.maxPlayers = 2;
  return options;
}

// The room browser's entries and the in-room names stand this far apart.
constexpr float kEntrySpacing = 70;

void Show(const platform::Ref<platform::GameObject>& o, bool shown) {
  if (auto* obj = o.get()) obj->SetActive(shown);
}

}  // namespace

Online_Launcher::Online_Launcher(const Online_Launcher& other)
    : Behaviour(other),
      platform::MultiplayerListener(other),
      levelToPlay(other.levelToPlay),
      connectWaitSeconds(other.connectWaitSeconds) {}

const leaderboard::FlowSettings& Online_Launcher::Settings() const {
  static const leaderboard::FlowSettings kFlow{.loginAt = leaderboard::LoginAt::kFirstFrame, .askProfile = true};
  return kFlow;
}

void Online_Launcher::Awake() { instance.Set(*this); }

void Online_Launcher::OnEnable() {
  // The flag keeps a repeated enable from registering twice. Without a service it stays false, so
  // the next enable tries again.
  if (auto* service = Service(engine()); service && !listening_) {
    service->AddListener(this);
    listening_ = true;
  }
}

void Online_Launcher::OnDisable() {
  if (auto* service = Service(engine()); service && listening_) service->RemoveListener(this);
  // Cleared even when no service is left to unregister from, so a later enable can register again.
  listening_ = false;
}

void Online_Launcher::Start() {
  // Sign-in starts first: the service's connection shows the relay a ticket
  // of this sign-in, and waits for it.
  BackendClientFlow::Start();
  CloseMenus();
  Show(loadingScreen, true);
  SetLoading("CONNECTING TO NETWORK...");
  Connect();
}

void Online_Launcher::Connect() {
  auto* service = Service(engine());
  if (!service) return;
  connecting_ = true;
  connectingSince_ = engine().unscaledTime();
  connectAsked_ = service->Connect();
}

void Online_Launcher::Update() {
  BackendClientFlow::Update();
  if (!connecting_ || engine().unscaledTime() - connectingSince_ < connectWaitSeconds) return;
  // Nothing came of it: no screen waits for ever.
  if (auto* service = Service(engine())) service->Disconnect();
  ConnectionFailed(platform::DisconnectCause::kConnectFailed);
}

void Online_Launcher::OnDisconnected(platform::DisconnectCause cause) {
  // The match left the service just before this screen opened and the
  // client was still saying goodbye: connect now that it has.
  if (!connectAsked_) {
    if (connecting_) connectAsked_ = Service(engine()) && Service(engine())->Connect();
    return;
  }
  // This device's own leaving (the way back to the main menu, a given-up wait).
  if (cause == platform::DisconnectCause::kClientRequest) return;
  ConnectionFailed(cause);
}

namespace {

// What a player is told when the service turned the connection down or lost it.
std::string ConnectionFailureText(platform::DisconnectCause cause) {
  using platform::DisconnectCause;
  // One line each: the error panel's label does not wrap.
  switch (cause) {
    case DisconnectCause::kNotAuthenticated:
      return "YOUR SIGN-IN WAS NOT ACCEPTED. PLEASE TRY AGAIN.";
    case DisconnectCause::kBackendUnavailable:
      return "ONLINE SIGN-IN IS NOT ANSWERING. TRY AGAIN SOON.";
    case DisconnectCause::kVersionMismatch:
      return "PLEASE UPDATE THE GAME TO PLAY ONLINE.";
    case DisconnectCause::kRefused:
      return "THE GAME SERVER TURNED THIS DEVICE AWAY.";
    case DisconnectCause::kServerFull:
      return "THE GAME SERVER IS FULL. PLEASE TRY AGAIN SOON.";
    case DisconnectCause::kTimeout:
    case DisconnectCause::kServerClosed:
      return "LOST THE CONNECTION TO THE GAME SERVER.";
    case DisconnectCause::kConnectFailed:
    case DisconnectCause::kClientRequest:
      break;
  }
  return "COULD NOT REACH THE GAME SERVER. CHECK YOUR CONNECTION.";
}

}  // namespace

void Online_Launcher::ConnectionFailed(platform::DisconnectCause cause) {
  connecting_ = false;
  engine().Log(std::string("Online: could not connect (") + platform::DisconnectCauseName(cause) + ")");
  ShowError(ConnectionFailureText(cause), true);
}

void Online_Launcher::ShowError(const std::string& text, bool connectionFailed) {
  if (auto* label = errorText.get()) label->text = text;
  CloseMenus();
  Show(errorScreen, true);
  Show(closeErrorButton, !connectionFailed);
  Show(retryButton, connectionFailed);
}

void Online_Launcher::Reconnect() {
  CloseMenus();
  Show(loadingScreen, true);
  SetLoading("CONNECTING TO NETWORK...");
  // A sign-in that failed (or a session the backend has since dropped) is
  // what a refused ticket usually comes from.
  Login();
  // Still connected, say to a lobby that no longer answers: start afresh.
  if (auto* service = Service(engine()); service && service->IsConnected()) service->Disconnect();
  Connect();
}

void Online_Launcher::SetLoading(const std::string& text) {
  if (auto* label = loadingText.get()) label->text = text;
}

void Online_Launcher::SetNickName() {
  if (auto* service = Service(engine())) service->SetNickName(nameToDisplay);
}

void Online_Launcher::ShowNameWindow(bool shown) {
  Show(nameWindow, shown);
  Show(submitButton, shown);
}

void Online_Launcher::CloseMenus() {
  // The name window and the submit button are not in this list, so an open name prompt survives a
  // change of screen.
  for (auto* o : {&loadingScreen, &menuButtons, &createRoomScreen, &roomScreen, &errorScreen, &roomBrowserScreen}) {
    Show(*o, false);
  }
}

// ---- sign-in ----

void Online_Launcher::OnLoginReply(bool hasDisplayName) {
  if (LoggedInScorelyId()) loggedInScorelyId = *LoggedInScorelyId();
  FetchMatchRating();
  nameToDisplay = ProfileDisplayName().value_or("");
  if (auto* gm = core::GameManager::_instance.get(engine())) gm->nameToDisplay = nameToDisplay;
  if (!hasDisplayName) {
    ShowNameWindow(true);
    return;
  }
  ShowNameWindow(false);
  SetNickName();
  loginSuccess = true;
}

void Online_Launcher::FetchMatchRating() {
  auto* backend = engine().Get<platform::BackendService>();
  if (!backend || loggedInScorelyId.empty()) return;
  // Until it is known (or when the player has none yet) the service matches
  // the player as unrated; the relay asks the backend itself where it can.
  FetchOwnRating(*backend, loggedInScorelyId, [self = platform::Ref<Online_Launcher>(this)](int rating) {
    if (auto* launcher = self.get(); launcher && Service(launcher->engine())) {
      Service(launcher->engine())->SetMatchRating(rating);
    }
  });
}

void Online_Launcher::SubmitNameButton() {
  const std::string typed = nameInput ? nameInput->text : std::string();
  if (nameInput && net::DisplayNameFaultOf(typed)) {
    BackendClientFlow::SubmitNameButton();  // keeps the name in the prompt and notes why
    return;
  }
  nameToDisplay = typed;
  if (auto* gm = core::GameManager::_instance.get(engine())) gm->nameToDisplay = typed;
  // At once, whatever the backend answers.
  SetNickName();
  BackendClientFlow::SubmitNameButton();
}

void Online_Launcher::OnNameAccepted() {
  loginSuccess = true;
  ShowNameWindow(false);
}

void Online_Launcher::OnFailure() {
  // A refused name leaves the prompt open with the reason, for another try:
  // the sign-in has not ended.
  if (progress().lastFailureRefusedName) return;
  loginSuccess = true;
  ShowNameWindow(false);
}

// ---- the lobby's controls ----

void Online_Launcher::QuickMatch() {
  auto* service = Service(engine());
  if (!service || !service->JoinRandomRoom()) return;
  // The relay may hold the join while it looks for a player of like rating
  // (seconds, never long): say so. Without a BACK, since the join cannot be
  // taken back; the room made when none is found gets one.
  CloseMenus();
  SetLoading("FINDING OPPONENT...");
  Show(loadingScreen, true);
}

void Online_Launcher::CreateRoom() {
  // No room name is passed; compare QuickJoin, which asks for a fixed one.
  if (auto* service = Service(engine())) service->CreateRoom(std::nullopt, DuelRoom());
  CloseMenus();
  SetLoading("FINDING OPPONENT...");
  Show(loadingScreen, true);
  Show(loadingScreenBackButton, true);
}

void Online_Launcher::OpenRoomCreate() {
  CloseMenus();
  Show(createRoomScreen, true);
}

void Online_Launcher::OpenRoomBrowser() {
  CloseMenus();
  Show(roomBrowserScreen, true);
}

void Online_Launcher::CloseRoomBrowser() {
  CloseMenus();
  Show(menuButtons, true);
}

void Online_Launcher::JoinRoom(const platform::RoomInfo& room) {
  if (auto* service = Service(engine())) service->JoinRoom(room.name);
  CloseMenus();
  SetLoading("FINDING OPPONENT...");
  Show(loadingScreen, true);
}

void Online_Launcher::LeaveRoom() {
  // The loading text stays up until OnLeftRoom brings the menu buttons back.
  if (auto* service = Service(engine())) service->LeaveRoom(true);
  CloseMenus();
  SetLoading("Leaving Room...");
  Show(loadingScreen, true);
}

void Online_Launcher::CloseErrorScreen() {
  CloseMenus();
  Show(menuButtons, true);
}

void Online_Launcher::StartMatch() {
  auto* service = Service(engine());
  if (!service) return;
  // The room keeps the match's scene and objects for a player who drops and
  // comes back with its ticket; a quick match or a join by name must never
  // land in it, then or after the match, while its slots wait or lie empty.
  if (service->InRoom() && service->IsMasterClient()) service->SetRoomFlags(false, false);
  // OnConnectedToMaster switched on automatic scene sync, so the master client's load takes the
  // other player's device along.
  service->LoadLevel(levelToPlay);
}

void Online_Launcher::QuickJoin() {
  if (auto* service = Service(engine())) service->CreateRoom(std::string("Test"), DuelRoom());
  CloseMenus();
  SetLoading("Creating Room");
  Show(loadingScreen, true);
}

void Online_Launcher::FindOrCreateRoom() {
  // No room options: a room made here gets the service's default limit.
  if (auto* service = Service(engine())) service->JoinRandomOrCreateRoom(platform::JoinOrCreateOptions{});
}

void Online_Launcher::ActivateMenuCharacter() {
  const auto* gm = core::GameManager::_instance.get(engine());
  // The katana stands in when there is no game manager or no character is selected.
  platform::GameObject* shown = katana.get();
  if (gm) {
    const std::pair<bool, platform::GameObject*> order[] = {{gm->selectedHitori, katana.get()},
                                                            {gm->selectedIbara, daggers.get()},
                                                            {gm->selectedMai, longsword.get()},
                                                            {gm->selectedNagatomo, staff.get()},
                                                            {gm->selectedDummy, dummy.get()}};
    // The first selected entry wins: with both selectedIbara and selectedMai set, the daggers are
    // shown. A selected entry whose object is missing shows nothing, since the katana has already
    // been replaced.
    for (const auto& [selected, display] : order) {
      if (selected) {
        shown = display;
        break;
      }
    }
  }
  if (shown) shown->SetActive(true);
}

// ---- the service's events ----

void Online_Launcher::OnConnectedToMaster() {
  if (auto* service = Service(engine())) {
    service->JoinLobby();
    service->SetAutomaticallySyncScene(true);
  }
  SetLoading("JOINING LOBBY...");
}

void Online_Launcher::OnJoinedLobby() {
  connecting_ = false;
  rooms_.clear();
  CloseMenus();
  Show(menuButtons, true);
  ActivateMenuCharacter();
  SetNickName();
}

// Merges the changes into rooms_ by room name. With A and B known, an update that removes B and
// brings C leaves A and C; the buttons are rebuilt once, after the whole batch.
void Online_Launcher::OnRoomListUpdate(const std::vector<platform::RoomInfo>& rooms) {
  for (const auto& room : rooms) {
    // Searched afresh for each room, because the erase and push_back below can invalidate an
    // iterator kept from the round before.
    auto it = std::find_if(rooms_.begin(), rooms_.end(), [&](const auto& r) { return r.name == room.name; });
    if (room.removedFromList) {
      // A removal for a room that was never listed is ignored.
      if (it != rooms_.end()) rooms_.erase(it);
    } else if (it != rooms_.end()) {
      *it = room;
    } else {
      rooms_.push_back(room);
    }
  }
  RebuildRoomButtons();
}

void Online_Launcher::RebuildRoomButtons() {
  for (auto& button : allRoomButtons) {
    // A button may already be gone, for instance with its scene; its reference then gives null and
    // is just dropped.
    if (auto* b = button.get()) engine().Destroy(b->gameObject());
  }
  allRoomButtons.clear();
  Room_Button* original = theRoomButton.get();
  if (!original) return;
  // The template is never an entry itself. It is hidden before copying, and each copy is switched
  // on only after its details are filled in.
  original->gameObject().SetActive(false);
  for (const auto& room : rooms_) {
    // A room with 2 of 2 players is skipped and one with 1 of 2 is listed. A maxPlayers of 0 never
    // counts as full. Skipped rooms stay in rooms_, so they reappear when an update shows a free
    // place.
    if (room.maxPlayers > 0 && room.playerCount == room.maxPlayers) continue;  // full
    auto& copy = engine().Instantiate(original->gameObject(), original->gameObject().parent());
    // One under the other, from where the template stands.
    copy.localPosition.y += kEntrySpacing * static_cast<float>(allRoomButtons.size());
    // Named after its room, so that a script (or a test) can pick one.
    copy.SetName("room:" + room.name);
    auto* entry = copy.GetComponent<Room_Button>();
    entry->SetButtonDetails(room);
    copy.SetActive(true);
    // Added after the offset was taken from the list's size, so the entries shown are moved by 0,
    // 70, 140 and so on, with no gap for skipped rooms.
    allRoomButtons.emplace_back(entry);
  }
}

void Online_Launcher::OnJoinedRoom() {
  // Nothing changes on screen: the device waits where the request left it.
  rooms_.clear();
}

void Online_Launcher::OnCreateRoomFailed(platform::RoomFailure /*code*/, const std::string& message) {
  ShowError("Failed to Create Room: " + message, false);
}

void Online_Launcher::OnJoinRandomFailed(platform::RoomFailure /*code*/, const std::string& /*message*/) {
  CreateRoom();
}

void Online_Launcher::OnLeftRoom() {
  rooms_.clear();
  CloseMenus();
  Show(menuButtons, true);
}

void Online_Launcher::OnPlayerEnteredRoom(const platform::Player& /*player*/) {
  auto* service = Service(engine());
  // Without a service the room is null too, so the test below stops before it uses the service.
  const platform::Room* room = service ? service->CurrentRoom() : nullptr;
  // Only the master client starts the match, or both devices would ask for the load. In a
  // two-player room this happens when the second player enters.
  if (room && room->maxPlayers == room->PlayerCount() && service->IsMasterClient()) StartMatch();
}

void Online_Launcher::OnPlayerLeftRoom(const platform::Player& /*player*/) { ListAllPlayers(); }

void Online_Launcher::OnMasterClientSwitched(const platform::Player& /*newMaster*/) {
  auto* service = Service(engine());
  // The button follows the role, so whoever becomes master client gets it and the others lose it.
  Show(startButton, service && service->IsMasterClient());
}

// Rebuilds the name list from scratch. The old labels go first, so without a template or a service
// the list ends up empty rather than stale.
void Online_Launcher::ListAllPlayers() {
  for (auto& label : allPlayerNames) {
    if (auto* l = label.get()) engine().Destroy(l->gameObject());
  }
  allPlayerNames.clear();
  platform::TextLabel* original = playerNameLabel.get();
  auto* service = Service(engine());
  if (!original || !service) return;
  for (const auto& player : service->PlayerList()) {
    auto& copy = engine().Instantiate(original->gameObject(), original->gameObject().parent());
    // The size before the new label is added is its index: the first name stays in place and the
    // second moves by 70.
    copy.localPosition.y += kEntrySpacing * static_cast<float>(allPlayerNames.size());
    auto* label = copy.GetComponent<platform::TextLabel>();
    label->text = player.nickName;
    copy.SetActive(true);
    allPlayerNames.emplace_back(label);
  }
}

void Online_Launcher::Bind(platform::Binder<Online_Launcher>& b) {
  using L = Online_Launcher;
  b.Op("QuickMatch", &L::QuickMatch)
      .Op("CreateRoom", &L::CreateRoom)
      .Op("OpenRoomCreate", &L::OpenRoomCreate)
      .Op("OpenRoomBrowser", &L::OpenRoomBrowser)
      .Op("CloseRoomBrowser", &L::CloseRoomBrowser)
      .Op("LeaveRoom", &L::LeaveRoom)
      .Op("CloseErrorScreen", &L::CloseErrorScreen)
      .Op("StartMatch", &L::StartMatch)
      .Op("SubmitNameButton", &L::SubmitNameButton)
      .Op("QuickJoin", &L::QuickJoin)
      .Op("FindOrCreateRoom", &L::FindOrCreateRoom)
      .Op("ActivateMenuCharacter", &L::ActivateMenuCharacter)
      .Op("CloseMenus", &L::CloseMenus)
      .Op("ListAllPlayers", &L::ListAllPlayers)
      .Op("Reconnect", &L::Reconnect)
      .Op("Login", &L::Login);
  BindFlowFields(b);
  b.Field("loggedInScorelyId", &L::loggedInScorelyId)
      .Field("nameToDisplay", &L::nameToDisplay)
      .Field("levelToPlay", &L::levelToPlay)
      .Field("connectWaitSeconds", &L::connectWaitSeconds);
}

}  // namespace online
