#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace platform {

// A player of a room as the service lists it. Actor numbers are given by the
// room in join order and are never reused within it.
struct Player {
  int actorNumber = 0;
  std::string nickName;
  // Left with the become-inactive option: the slot and the objects wait for
  // the player's return until the player time-to-live runs out.
  bool isInactive = false;
  bool operator==(const Player&) const = default;
};

// One entry of the lobby's room list.
struct RoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;  // 0: no limit
  bool isOpen = true;
  bool removedFromList = false;
  bool operator==(const RoomInfo&) const = default;
};

// Options of a new room; what is not set takes the service's default.
struct RoomOptions {
  int maxPlayers = 0;  // 0: the service's default limit
  bool isVisible = true;
  bool isOpen = true;
};

// The room this device is in.
struct Room {
  std::string name;
  int maxPlayers = 0;
  bool isOpen = true;
  bool isVisible = true;
  int masterActor = 0;
  // In join order, inactive players included.
  std::vector<Player> players;
  // The scene the master client last loaded for the room (empty: none yet).
  std::string scene;

  int PlayerCount() const;  // active players
  const Player* Find(int actorNumber) const;
};

// Why a create or join request failed.
enum class RoomFailure {
  kNameTaken,      // create: a room of that name exists
  kNotFound,       // join: no room of that name
  kRejoinRefused,  // rejoin: no slot waits for this player (or not yet: its old connection holds it)
  kFull,           // join: the room holds its limit
  kClosed,         // join: the room takes nobody
  kNoMatch,        // join random: no open room has space
  kLimit,          // the service refused: too many rooms or requests from this peer
  kInvalid,        // the request broke a rule of the service (a bad name, a bad limit)
  kNotConnected,   // asked while not connected to the service
};
const char* RoomFailureName(RoomFailure failure);

// Why the connection ended.
enum class DisconnectCause {
  kClientRequest,       // Disconnect() was called
  kConnectFailed,       // the service never answered
  kTimeout,             // the service stopped answering
  kServerClosed,        // the service ended the connection
  kVersionMismatch,     // the service speaks another protocol version
  kRefused,             // the service refused this peer (its limits, its messages)
  kNotAuthenticated,    // the service wants a login this device has not shown
  kBackendUnavailable,  // the service could not check this device's login
  kServerFull,          // the service holds all the players it can
};
const char* DisconnectCauseName(DisconnectCause cause);

// The join-random-or-create request: what a room must have to be joined, and
// what a created room gets.
struct JoinOrCreateOptions {
  int expectedMaxPlayers = 0;              // 0: any limit
  std::optional<std::string> roomName;     // for a created room; none: the service names it
  std::optional<RoomOptions> roomOptions;  // none: the service's defaults
};

// A networked object as the service describes it.
struct NetworkedObjectInfo {
  std::int32_t id = 0;
  std::string templateName;
  int ownerActor = 0;
  Vec3 position;
  float rotationZ = 0;
  std::uint8_t group = 0;
};

}  // namespace platform
