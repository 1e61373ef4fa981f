#pragma once

// What a room client asks of the service and what the service tells it, in
// the game's own terms. The real client turns these into the relay's wire
// messages and back; the fake records the requests and takes the events
// from the test.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/multiplayer/multiplayer_types.h"
#include "platform/multiplayer/state_stream.h"

namespace platform {

// Which object a stream or a request is about: scene objects and created
// objects have ids of their own.
struct ViewKey {
  bool sceneObject = false;
  std::int32_t id = 0;
  auto operator<=>(const ViewKey&) const = default;
};

namespace request {
struct Connect {
  std::string nickName;
};
struct Disconnect {};
struct JoinLobby {};
struct SetNickName {
  std::string nickName;
};
struct CreateRoom {
  std::optional<std::string> name;
  RoomOptions options;
};
struct JoinRoom {
  std::string name;
  bool rejoin = false;
};
// `rating`: SetMatchRating's; none while it was never set.
struct JoinRandomRoom {
  int expectedMaxPlayers = 0;  // 0: any
  std::optional<int> rating;
};
struct JoinRandomOrCreate {
  JoinOrCreateOptions options;
  std::optional<int> rating;
};
struct LeaveRoom {
  bool becomeInactive = false;
};
struct LoadScene {
  std::string scene;
};
struct SetRoomFlags {
  bool isOpen = true;
  bool isVisible = true;
};
struct ReportMatchResult {
  bool won = false;
};
// The service numbers the object; `tag` tells the creator which of its
// creations the answer is about.
struct CreateObject {
  std::uint32_t tag = 0;
  NetworkedObjectInfo object;
};
struct DestroyObject {
  std::int32_t id = 0;
};
struct DestroyAll {};
// One send tick's streams: the objects whose stream changed, and those due
// for their once-a-second refresh.
struct SendStreams {
  struct Entry {
    ViewKey view;
    std::vector<StateItem> items;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> entries;
};
}  // namespace request

using MultiplayerRequest =
    std::variant<request::Connect, request::Disconnect, request::JoinLobby, request::SetNickName, request::CreateRoom,
                 request::JoinRoom, request::JoinRandomRoom, request::JoinRandomOrCreate, request::LeaveRoom,
                 request::LoadScene, request::SetRoomFlags, request::ReportMatchResult, request::CreateObject,
                 request::DestroyObject, request::DestroyAll, request::SendStreams>;

namespace event {
// `nickName`: the name the service knows this player by (a display name of
// the account, or the one the connection gave).
struct ConnectedToMaster {
  std::string nickName;
};
struct Disconnected {
  DisconnectCause cause = DisconnectCause::kServerClosed;
};
struct JoinedLobby {};
// `reset`: the start of a whole list; otherwise the rooms that changed.
struct RoomList {
  std::vector<RoomInfo> rooms;
  bool reset = false;
};
// The room as it stands when this device enters it; `created` when this
// device's request created it.
struct JoinedRoom {
  Room room;
  int localActor = 0;
  bool created = false;
};
enum class RequestKind { kCreate, kJoin, kJoinRandom };
struct RoomRequestFailed {
  RequestKind request = RequestKind::kCreate;
  RoomFailure code = RoomFailure::kInvalid;
  std::string message;
};
struct LeftRoom {};
// A new player, or an inactive one back.
struct PlayerEntered {
  Player player;
};
struct PlayerLeft {
  int actorNumber = 0;
  bool becameInactive = false;
};
struct MasterSwitched {
  int actorNumber = 0;
};
struct NickNameChanged {
  int actorNumber = 0;
  std::string nickName;
};
struct SceneLoaded {
  std::string scene;
};
struct ObjectCreated {
  NetworkedObjectInfo object;
  std::uint32_t tag = 0;
};
struct ObjectDestroyed {
  std::int32_t id = 0;
};
struct AllDestroyed {};
// A request the service did not carry out (a rule or a limit).
enum class RefusedRequest { kCreateObject, kDestroyObject, kDestroyAll, kLoadScene, kSetNickName, kOther };
struct RequestRefused {
  RefusedRequest request = RefusedRequest::kOther;
  std::string message;
};
struct StreamReceived {
  ViewKey view;
  int senderActor = 0;
  std::vector<StateItem> items;
};
}  // namespace event

using MultiplayerEvent =
    std::variant<event::ConnectedToMaster, event::Disconnected, event::JoinedLobby, event::RoomList, event::JoinedRoom,
                 event::RoomRequestFailed, event::LeftRoom, event::PlayerEntered, event::PlayerLeft,
                 event::MasterSwitched, event::NickNameChanged, event::SceneLoaded, event::ObjectCreated,
                 event::ObjectDestroyed, event::AllDestroyed, event::RequestRefused, event::StreamReceived>;

}  // namespace platform
