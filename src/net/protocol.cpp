/*
 * Turns the protocol's message types and result codes into fixed text. The two functions are
 * independent of each other and keep no state, so they can be called in any order and from several
 * threads at once. Each switches over its enum and falls through to one shared fallback when the
 * number matches no enumerator, so a caller gets a printable string for every input.
 */
#include "net/protocol.h"

namespace net {

// The returned pointer is to a string literal: it is never null, lives as long as the program and
// must not be freed. The switch has no default on purpose of coverage: compilers that check enum
// switches can then point out an enumerator added to the header without a case here.
const char* MessageTypeName(MessageType type) {
  switch (type) {
    case MessageType::kHello:
      return "Hello";
    case MessageType::kJoinLobby:
      return "JoinLobby";
    case MessageType::kLeaveLobby:
      return "LeaveLobby";
    case MessageType::kSetNickname:
      return "SetNickname";
    case MessageType::kCreateRoom:
      return "CreateRoom";
    case MessageType::kJoinRoom:
      return "JoinRoom";
    case MessageType::kJoinRandom:
      return "JoinRandom";
    case MessageType::kJoinRandomOrCreate:
      return "JoinRandomOrCreate";
    case MessageType::kLeaveRoom:
      return "LeaveRoom";
    case MessageType::kLoadScene:
      return "LoadScene";
    case MessageType::kCreateObject:
      return "CreateObject";
    case MessageType::kDestroyObject:
      return "DestroyObject";
    case MessageType::kDestroyAll:
      return "DestroyAll";
    case MessageType::kSetRoomFlags:
      return "SetRoomFlags";
    case MessageType::kMatchResult:
      return "MatchResult";
    case MessageType::kJoinRandomRated:
      return "JoinRandomRated";
    case MessageType::kJoinRandomOrCreateRated:
      return "JoinRandomOrCreateRated";
    // Cases follow the header's grouping by direction, not the numbers: this one is 0x0E, yet it
    // stands after 0x12.
    case MessageType::kStream:
      return "Stream";
    case MessageType::kWelcome:
      return "Welcome";
    case MessageType::kJoinedLobby:
      return "JoinedLobby";
    case MessageType::kLeftLobby:
      return "LeftLobby";
    case MessageType::kRoomList:
      return "RoomList";
    case MessageType::kRedirect:
      return "Redirect";
    case MessageType::kJoinedRoom:
      return "JoinedRoom";
    case MessageType::kCreateRoomFailed:
      return "CreateRoomFailed";
    case MessageType::kJoinRoomFailed:
      return "JoinRoomFailed";
    case MessageType::kJoinRandomFailed:
      return "JoinRandomFailed";
    case MessageType::kLeftRoom:
      return "LeftRoom";
    case MessageType::kPlayerEntered:
      return "PlayerEntered";
    case MessageType::kPlayerLeft:
      return "PlayerLeft";
    case MessageType::kMasterChanged:
      return "MasterChanged";
    case MessageType::kNicknameChanged:
      return "NicknameChanged";
    case MessageType::kSceneLoaded:
      return "SceneLoaded";
    case MessageType::kObjectCreated:
      return "ObjectCreated";
    case MessageType::kObjectDestroyed:
      return "ObjectDestroyed";
    case MessageType::kAllDestroyed:
      return "AllDestroyed";
    case MessageType::kRequestRefused:
      return "RequestRefused";
    case MessageType::kRefused:
      return "Refused";
  }
  // Reached when a raw byte was cast to the enum without being one of its values, which C++
  // permits: 0x13, for example, matches no case and ends here.
  return "unknown";
}

// Same contract as MessageTypeName, but the words are lower case and hyphenated.
const char* ResultCodeName(ResultCode code) {
  switch (code) {
    case ResultCode::kOk:
      return "ok";
    case ResultCode::kRoomNameTaken:
      return "room-name-taken";
    case ResultCode::kRoomNotFound:
      return "room-not-found";
    case ResultCode::kRoomFull:
      return "room-full";
    // The enum's own kRoomClosed, with value 4; the room flag net::kRoomClosed is a separate
    // constant with value 0x02, so the qualifier matters.
    case ResultCode::kRoomClosed:
      return "room-closed";
    case ResultCode::kNoMatchingRoom:
      return "no-matching-room";
    case ResultCode::kAlreadyInRoom:
      return "already-in-room";
    case ResultCode::kNotInRoom:
      return "not-in-room";
    case ResultCode::kNotMaster:
      return "not-master";
    case ResultCode::kNotOwner:
      return "not-owner";
    case ResultCode::kInvalidName:
      return "invalid-name";
    case ResultCode::kTooManyRooms:
      return "too-many-rooms";
    case ResultCode::kRateLimited:
      return "rate-limited";
    case ResultCode::kMessageTooLarge:
      return "message-too-large";
    case ResultCode::kMalformed:
      return "malformed";
    // Code 15 here, while DisconnectReason's enumerator of the same name is 1. A disconnect's data
    // word must not be cast to ResultCode to get its text.
    case ResultCode::kVersionMismatch:
      return "version-mismatch";
    case ResultCode::kNotAuthenticated:
      return "not-authenticated";
    case ResultCode::kBackendUnavailable:
      return "backend-unavailable";
    case ResultCode::kTooManyObjects:
      return "too-many-objects";
    case ResultCode::kNotWelcomed:
      return "not-welcomed";
    case ResultCode::kRejoinRefused:
      return "rejoin-refused";
    case ResultCode::kNoSuchObject:
      return "no-such-object";
    case ResultCode::kAlreadyWelcomed:
      return "already-welcomed";
    case ResultCode::kInvalidOption:
      return "invalid-option";
    case ResultCode::kDirectoryUnavailable:
      return "directory-unavailable";
    case ResultCode::kRelayFull:
      return "relay-full";
  }
  // Codes are 16 bits wide and the enumerators end at 25, so a value such as 26 comes out here.
  return "unknown";
}

}  // namespace net
