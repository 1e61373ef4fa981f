#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/multiplayer/multiplayer_listener.h"
#include "platform/multiplayer/multiplayer_types.h"
#include "platform/outside_service.h"

namespace platform {

class GameObject;
class NetworkView;

// The real-time multiplayer service as the game sees it: a connection, the
// default lobby with its room list, rooms with a player list and a master
// client, synchronized scene loads, networked objects created from named
// templates, and per-object state streams (see state_stream.h). Requests
// return at once; their outcome and every event reach the listeners inside
// Poll(), on the frame loop. A request that cannot be made in the current
// state (a room request while not connected) returns false and is logged.
class MultiplayerService : public OutsideService {
 public:
  virtual void AddListener(MultiplayerListener* listener) = 0;
  virtual void RemoveListener(MultiplayerListener* listener) = 0;

  // ---- connection and lobby ----
  // Connects with the client's own settings (address, token).
  virtual bool Connect() = 0;
  virtual void Disconnect() = 0;
  // Connected to the service, in the lobby, in a room or in between.
  virtual bool IsConnected() const = 0;
  virtual bool JoinLobby() = 0;
  virtual bool InLobby() const = 0;

  // On: a scene the master client loads with LoadLevel is loaded here too.
  virtual void SetAutomaticallySyncScene(bool on) = 0;
  virtual bool AutomaticallySyncScene() const = 0;

  // Kept across rooms; everyone in the room sees a change.
  virtual void SetNickName(const std::string& nickName) = 0;
  virtual const std::string& NickName() const = 0;
  // The local player's skill rating, which random joins go by; kept across
  // rooms. Never set: the service counts the player as unrated. A service
  // that knows the player's rating itself takes its own.
  virtual void SetMatchRating(int rating) = 0;

  // ---- rooms ----
  // No name: the service gives the room a unique one.
  virtual bool CreateRoom(const std::optional<std::string>& name, const RoomOptions& options) = 0;
  virtual bool JoinRoom(const std::string& name) = 0;
  // Prefers rooms whose master is of like skill (see SetMatchRating); the
  // service may hold the request a while for one, widening what it takes.
  virtual bool JoinRandomRoom() = 0;
  // Joins the fullest open room that fits, or creates one.
  virtual bool JoinRandomOrCreateRoom(const JoinOrCreateOptions& options) = 0;
  // Become inactive: the room keeps this player's slot, actor number and
  // objects for the player time-to-live, and RejoinRoom takes them back.
  virtual bool LeaveRoom(bool becomeInactive) = 0;
  virtual bool RejoinRoom(const std::string& name) = 0;
  // By the master client: whether the room takes new players and whether the
  // lobby lists it. A closed room still takes back its own players who come
  // with RejoinRoom.
  virtual bool SetRoomFlags(bool isOpen, bool isVisible) = 0;
  // How the room's match ended on this device, for the service to witness
  // (a ranked service records it only when both devices say the same).
  virtual bool ReportMatchResult(bool won) = 0;

  virtual const Room* CurrentRoom() const = 0;
  bool InRoom() const { return CurrentRoom() != nullptr; }
  virtual const Player* LocalPlayer() const = 0;
  virtual bool IsMasterClient() const = 0;
  // The room's players in join order (empty outside a room).
  virtual std::vector<Player> PlayerList() const = 0;

  // ---- scenes and networked objects ----
  // On the master client: loads the scene here and on every device of the
  // room, and on later joiners. Outside a room: loads it here only. Refused
  // while a room is being joined or left.
  virtual void LoadLevel(const std::string& scene) = 0;
  // Makes a template known by its object name, so that objects created from
  // it elsewhere can be copied here. Scene builders register theirs.
  virtual void RegisterTemplate(GameObject& templateObject) = 0;
  // Copies the template here at once (owned by this device) and on every
  // device of the room; later joiners get it from the room's cache.
  // nullptr outside a room or for an unknown template.
  virtual GameObject* Instantiate(const std::string& templateName, Vec3 position, float rotationZ,
                                  std::uint8_t group) = 0;
  // By the owner or the master client.
  virtual bool Destroy(GameObject& networked) = 0;
  // By the master client: every networked object of the room.
  virtual bool DestroyAll() = 0;

  // A scene object's view announces itself when it wakes.
  virtual void AttachSceneView(NetworkView& view) = 0;
  // Every stream of this device goes out at the next send tick, changed or
  // not (a state that must not be lost is sent again while this is called).
  virtual void RefreshStreams() = 0;
};

}  // namespace platform
