#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/multiplayer/multiplayer_types.h"

namespace platform {

// What the multiplayer service tells the game. Every event arrives inside
// the service's Poll(), on the frame loop. A listener overrides what it
// needs; a listener whose lifetime token has expired gets nothing.
class MultiplayerListener {
 public:
  virtual ~MultiplayerListener() = default;
  virtual std::weak_ptr<char> ListenerLifetime() const = 0;

  virtual void OnConnectedToMaster() {}
  virtual void OnDisconnected(DisconnectCause /*cause*/) {}
  virtual void OnJoinedLobby() {}
  // Every room listed now, each time the list changes; a room that went is
  // in the update once more, last and marked removed from the list.
  virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
  virtual void OnCreatedRoom() {}
  virtual void OnCreateRoomFailed(RoomFailure /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinedRoom() {}
  virtual void OnJoinRoomFailed(RoomFailure /*code*/, const std::string& /*message*/) {}
  virtual void OnJoinRandomFailed(RoomFailure /*code*/, const std::string& /*message*/) {}
  virtual void OnLeftRoom() {}
  virtual void OnPlayerEnteredRoom(const Player& /*player*/) {}
  // Also when the player left with the become-inactive option (then marked so).
  virtual void OnPlayerLeftRoom(const Player& /*player*/) {}
  virtual void OnMasterClientSwitched(const Player& /*newMaster*/) {}
  virtual void OnNickNameChanged(const Player& /*player*/) {}
};

}  // namespace platform
