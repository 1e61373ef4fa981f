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
struct Connect {};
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
struct JoinRandomRoom {};
struct JoinRandomOrCreate {
  JoinOrCreateOptions options;
};
struct LeaveRoom {
  bool becomeInactive = false;
};
struct LoadScene {
  std::string scene;
};
struct CreateObject {
  NetworkedObjectInfo object;
};
struct DestroyObject {
  std::int32_t id = 0;
};
struct DestroyAll {};
struct SendStream {
  ViewKey view;
  std::vector<StateItem> items;
};
}  // namespace request

using MultiplayerRequest =
    std::variant<request::Connect, request::Disconnect, request::JoinLobby, request::SetNickName, request::CreateRoom,
                 request::JoinRoom, request::JoinRandomRoom, request::JoinRandomOrCreate, request::LeaveRoom,
                 request::LoadScene, request::CreateObject, request::DestroyObject, request::DestroyAll,
                 request::SendStream>;

namespace event {
struct ConnectedToMaster {};
struct Disconnected {
  DisconnectCause cause = DisconnectCause::kServerClosed;
};
struct JoinedLobby {};
struct RoomList {
  std::vector<RoomInfo> rooms;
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
};
struct ObjectDestroyed {
  std::int32_t id = 0;
};
struct AllDestroyed {};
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
                 event::ObjectDestroyed, event::AllDestroyed, event::StreamReceived>;

}  // namespace platform
