/*
 * Walks a room's player list to count or find players, and turns failure and disconnect codes into
 * fixed names.
 */
#include "platform/multiplayer/multiplayer_types.h"

namespace platform {

int Room::PlayerCount() const {
  int n = 0;
  // Inactive players stay in the list while their slot waits, so this can be less than
  // players.size(): three entries, one of them inactive, give 2.
  for (const auto& p : players) n += p.isInactive ? 0 : 1;
  return n;
}

// Inactive players are found too. The pointer goes into the players vector, so adding or erasing a
// player can leave it dangling.
const Player* Room::Find(int actorNumber) const {
  for (const auto& p : players) {
    if (p.actorNumber == actorNumber) return &p;
  }
  return nullptr;
}

const char* RoomFailureName(RoomFailure failure) {
  switch (failure) {
    case RoomFailure::kNameTaken:
      return "NameTaken";
    case RoomFailure::kNotFound:
      return "NotFound";
    case RoomFailure::kRejoinRefused:
      return "RejoinRefused";
    case RoomFailure::kFull:
      return "Full";
    case RoomFailure::kClosed:
      return "Closed";
    case RoomFailure::kNoMatch:
      return "NoMatch";
    case RoomFailure::kLimit:
      return "Limit";
    case RoomFailure::kInvalid:
      return "Invalid";
    case RoomFailure::kNotConnected:
      return "NotConnected";
  }
  // The switch has no default case, so a compiler can warn when an enumerator lacks a name; a
  // value outside the enum ends up here.
  return "?";
}

const char* DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::kClientRequest:
      return "ClientRequest";
    case DisconnectCause::kConnectFailed:
      return "ConnectFailed";
    case DisconnectCause::kTimeout:
      return "Timeout";
    case DisconnectCause::kServerClosed:
      return "ServerClosed";
    case DisconnectCause::kVersionMismatch:
      return "VersionMismatch";
    case DisconnectCause::kRefused:
      return "Refused";
    case DisconnectCause::kNotAuthenticated:
      return "NotAuthenticated";
    case DisconnectCause::kServerFull:
      return "ServerFull";
    case DisconnectCause::kBackendUnavailable:
      return "BackendUnavailable";
  }
  return "?";
}

}  // namespace platform
