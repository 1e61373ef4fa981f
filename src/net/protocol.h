#pragma once

// The relay protocol's fixed numbers: version, message types, result codes,
// disconnect reasons and limits. docs/relay-protocol.md describes each one;
// the relay and the game's client both take them from here.

#include <cstddef>
#include <cstdint>

namespace net {

// Every message starts with this byte. A relay refuses a peer whose version
// differs, with a Refused message whose layout never changes.
constexpr std::uint8_t kProtocolVersion = 1;

// ENet channels: requests and events reliable and ordered, state streams
// unreliable and sequenced.
constexpr std::uint8_t kReliableChannel = 0;
constexpr std::uint8_t kStreamChannel = 1;
constexpr std::size_t kChannelCount = 2;

enum class MessageType : std::uint8_t {
  // Client to relay.
  kHello = 0x01,
  kJoinLobby = 0x02,
  kLeaveLobby = 0x03,
  kSetNickname = 0x04,
  kCreateRoom = 0x05,
  kJoinRoom = 0x06,
  kJoinRandom = 0x07,
  kJoinRandomOrCreate = 0x08,
  kLeaveRoom = 0x09,
  kLoadScene = 0x0A,
  kCreateObject = 0x0B,
  kDestroyObject = 0x0C,
  kDestroyAll = 0x0D,
  kSetRoomFlags = 0x0F,
  kMatchResult = 0x10,
  kJoinRandomRated = 0x11,
  kJoinRandomOrCreateRated = 0x12,
  // Both ways: typed items of observed objects.
  kStream = 0x0E,
  // Relay to client.
  kWelcome = 0x40,
  kJoinedLobby = 0x41,
  kLeftLobby = 0x42,
  kRoomList = 0x43,
  kRedirect = 0x44,
  kJoinedRoom = 0x45,
  kCreateRoomFailed = 0x46,
  kJoinRoomFailed = 0x47,
  kJoinRandomFailed = 0x48,
  kLeftRoom = 0x49,
  kPlayerEntered = 0x4A,
  kPlayerLeft = 0x4B,
  kMasterChanged = 0x4C,
  kNicknameChanged = 0x4D,
  kSceneLoaded = 0x4E,
  kObjectCreated = 0x4F,
  kObjectDestroyed = 0x50,
  kAllDestroyed = 0x51,
  kRequestRefused = 0x52,
  // Same layout in every version, so an old client can read why it was refused.
  kRefused = 0xFF,
};

// Result codes of failures and refusals (u16 on the wire).
enum class ResultCode : std::uint16_t {
  kOk = 0,
  kRoomNameTaken = 1,
  kRoomNotFound = 2,
  kRoomFull = 3,
  kRoomClosed = 4,
  kNoMatchingRoom = 5,
  kAlreadyInRoom = 6,
  kNotInRoom = 7,
  kNotMaster = 8,
  kNotOwner = 9,
  kInvalidName = 10,
  kTooManyRooms = 11,
  kRateLimited = 12,
  kMessageTooLarge = 13,
  kMalformed = 14,
  kVersionMismatch = 15,
  kNotAuthenticated = 16,
  kBackendUnavailable = 17,
  kTooManyObjects = 18,
  kNotWelcomed = 19,
  kRejoinRefused = 20,
  kNoSuchObject = 21,
  kAlreadyWelcomed = 22,
  kInvalidOption = 23,
  kDirectoryUnavailable = 24,
  kRelayFull = 25,
};

// The data word of an ENet disconnect sent by the relay.
enum class DisconnectReason : std::uint32_t {
  kNone = 0,
  kVersionMismatch = 1,
  kNotAuthenticated = 2,
  kFlooding = 3,
  kShutdown = 4,
  kMalformed = 5,
  kHelloTimeout = 6,
  kRelayFull = 7,
};

// The data word of an ENet disconnect the client sends when it leaves on
// purpose (a leave for good). Any other end of a connection, a timeout
// included, is a lost connection: the player's slot waits for the player
// time-to-live.
constexpr std::uint32_t kClientLeavingData = 1;

// Limits every message is checked against.
constexpr std::size_t kHeaderBytes = 2;
constexpr std::size_t kMaxMessageBytes = 1200;
constexpr std::size_t kMaxRelayTicketBytes = 128;
constexpr std::size_t kMaxNicknameBytes = 128;
constexpr std::size_t kMaxNicknameCodePoints = 32;
constexpr std::size_t kMaxRoomNameBytes = 64;
constexpr std::size_t kMaxTemplateNameBytes = 64;
constexpr std::size_t kMaxSceneNameBytes = 64;
constexpr std::size_t kMaxAddressBytes = 64;
constexpr std::size_t kMaxResultMessageBytes = 200;
constexpr std::uint8_t kMaxPlayersPerRoom = 16;
// A room created with a player limit of 0 gets this one.
constexpr std::uint8_t kDefaultMaxPlayers = kMaxPlayersPerRoom;
constexpr std::size_t kMaxObjectsPerRoom = 256;
constexpr std::size_t kMaxItemsPerEntry = 64;
constexpr std::size_t kMaxEntriesPerStream = 32;
constexpr std::size_t kTicketBytes = 16;

// Objects of a scene itself (a round clock placed in the match scene) carry
// ids from here up, numbered by each device in scene order; the room's
// current master writes their streams. Lower ids are handed out by the relay.
constexpr std::uint32_t kFirstSceneObjectId = 0x80000000u;

// MatchResult's outcome: the match as this device saw it end.
constexpr std::uint8_t kMatchWon = 1;
constexpr std::uint8_t kMatchLost = 2;

// The skill rating a player nobody has rated yet is matched with (the
// backend's starting rating).
constexpr std::uint16_t kDefaultRating = 1500;

// Actor 0 is nobody: no master, or a nickname change outside a room.
constexpr std::uint16_t kNoActor = 0;

// Bits of CreateRoom's flags and of a listed room's and a joined room's flags.
constexpr std::uint8_t kRoomHidden = 0x01;
constexpr std::uint8_t kRoomClosed = 0x02;
// A room-list entry only: the room is gone from the list.
constexpr std::uint8_t kRoomRemoved = 0x04;

// RoomList flags: the client drops what it held before applying this list.
constexpr std::uint8_t kListReset = 0x01;

// JoinRoom flags.
constexpr std::uint8_t kJoinRejoin = 0x01;  // the ticket is the rejoin ticket of an inactive slot
constexpr std::uint8_t kJoinPlaced = 0x02;  // the ticket is a placement ticket of a Redirect

// JoinedRoom flags.
constexpr std::uint8_t kJoinedCreated = 0x01;
constexpr std::uint8_t kJoinedRejoined = 0x02;

// Player flags in JoinedRoom, PlayerEntered and PlayerLeft.
constexpr std::uint8_t kPlayerInactive = 0x01;
constexpr std::uint8_t kPlayerRejoined = 0x02;

const char* MessageTypeName(MessageType type);
const char* ResultCodeName(ResultCode code);

}  // namespace net
