#pragma once

// Every message of the relay protocol as a plain struct. Each struct lists its
// fields once, in wire order, in `Fields`; the encoder and the decoder both
// walk that list, so the two can never disagree on a layout.

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "net/protocol.h"
#include "net/stream_items.h"

namespace net {

using Ticket = std::array<std::uint8_t, kTicketBytes>;

// `io` offers U8, U16, U32, F32, Text(value, maxBytes), Ticket, Items and
// Entries; see codec.cpp.
#define DUEL_NET_MESSAGE(NAME) static constexpr MessageType kType = MessageType::k##NAME

// ---- Client to relay -------------------------------------------------------

// First message on every connection. `relayTicket` is the short-lived proof of
// a duel-backend login that the backend issued for the game's session (never
// the session token itself: datagrams are read by anyone on the path); a relay
// without a backend ignores it. `nickname` is the first nickname.
struct Hello {
  DUEL_NET_MESSAGE(Hello);
  std::string relayTicket;
  std::string nickname;
  template <class Io>
  void Fields(Io& io) {
    io.Text(relayTicket, kMaxRelayTicketBytes);
    io.Text(nickname, kMaxNicknameBytes);
  }
};

struct JoinLobby {
  DUEL_NET_MESSAGE(JoinLobby);
  template <class Io>
  void Fields(Io&) {}
};

struct LeaveLobby {
  DUEL_NET_MESSAGE(LeaveLobby);
  template <class Io>
  void Fields(Io&) {}
};

struct SetNickname {
  DUEL_NET_MESSAGE(SetNickname);
  std::string nickname;
  template <class Io>
  void Fields(Io& io) {
    io.Text(nickname, kMaxNicknameBytes);
  }
};

// An empty name asks the relay for a unique one. `maxPlayers` 0 asks for
// kDefaultMaxPlayers; `flags` 0 is a visible, open room (kRoomHidden, kRoomClosed).
struct CreateRoom {
  DUEL_NET_MESSAGE(CreateRoom);
  std::string name;
  std::uint8_t maxPlayers = 0;
  std::uint8_t flags = 0;
  template <class Io>
  void Fields(Io& io) {
    io.Text(name, kMaxRoomNameBytes);
    io.U8(maxPlayers);
    io.U8(flags);
  }
};

// By name. `flags` kJoinRejoin with the rejoin ticket of JoinedRoom takes an
// inactive slot back; kJoinPlaced with the ticket of a Redirect.
struct JoinRoom {
  DUEL_NET_MESSAGE(JoinRoom);
  std::string name;
  std::uint8_t flags = 0;
  Ticket ticket{};
  template <class Io>
  void Fields(Io& io) {
    io.Text(name, kMaxRoomNameBytes);
    io.U8(flags);
    io.Bytes(ticket);
  }
};

// `expectedMaxPlayers` 0 matches any player limit.
struct JoinRandom {
  DUEL_NET_MESSAGE(JoinRandom);
  std::uint8_t expectedMaxPlayers = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U8(expectedMaxPlayers);
  }
};

// Fills the fullest open room first; creates an unnamed room with
// `createMaxPlayers` and `createFlags` when none has space.
struct JoinRandomOrCreate {
  DUEL_NET_MESSAGE(JoinRandomOrCreate);
  std::uint8_t expectedMaxPlayers = 0;
  std::uint8_t createMaxPlayers = 0;
  std::uint8_t createFlags = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U8(expectedMaxPlayers);
    io.U8(createMaxPlayers);
    io.U8(createFlags);
  }
};

// JoinRandom among rooms whose master's rating is near `rating`: the relay
// holds the request while the band around it widens (docs/relay-protocol.md,
// Matching by rating). A relay that checks tickets takes the rating from the
// backend and ignores this one.
struct JoinRandomRated {
  DUEL_NET_MESSAGE(JoinRandomRated);
  std::uint8_t expectedMaxPlayers = 0;
  std::uint16_t rating = kDefaultRating;
  template <class Io>
  void Fields(Io& io) {
    io.U8(expectedMaxPlayers);
    io.U16(rating);
  }
};

// JoinRandomOrCreate by rating, as JoinRandomRated; it creates only when no
// open room fits at all, or none came near enough in time.
struct JoinRandomOrCreateRated {
  DUEL_NET_MESSAGE(JoinRandomOrCreateRated);
  std::uint8_t expectedMaxPlayers = 0;
  std::uint8_t createMaxPlayers = 0;
  std::uint8_t createFlags = 0;
  std::uint16_t rating = kDefaultRating;
  template <class Io>
  void Fields(Io& io) {
    io.U8(expectedMaxPlayers);
    io.U8(createMaxPlayers);
    io.U8(createFlags);
    io.U16(rating);
  }
};

// `becomeInactive` 1 keeps the slot, actor number and objects for the
// relay's player time-to-live.
struct LeaveRoom {
  DUEL_NET_MESSAGE(LeaveRoom);
  std::uint8_t becomeInactive = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U8(becomeInactive);
  }
};

// Master only: every device of the room, and every later joiner, loads it.
struct LoadScene {
  DUEL_NET_MESSAGE(LoadScene);
  std::string scene;
  template <class Io>
  void Fields(Io& io) {
    io.Text(scene, kMaxSceneNameBytes);
  }
};

// A networked object from a template; `tag` comes back in ObjectCreated so the
// creator can match the answer to its call.
struct CreateObject {
  DUEL_NET_MESSAGE(CreateObject);
  std::uint32_t tag = 0;
  std::string templateName;
  float x = 0, y = 0, z = 0;
  float rotation = 0;
  std::uint8_t group = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U32(tag);
    io.Text(templateName, kMaxTemplateNameBytes);
    io.F32(x);
    io.F32(y);
    io.F32(z);
    io.F32(rotation);
    io.U8(group);
  }
};

// Owner or master only.
struct DestroyObject {
  DUEL_NET_MESSAGE(DestroyObject);
  std::uint32_t objectId = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U32(objectId);
  }
};

// Master only: every networked object of the room.
struct DestroyAll {
  DUEL_NET_MESSAGE(DestroyAll);
  template <class Io>
  void Fields(Io&) {}
};

// Master only: the room's flags from now on (kRoomHidden, kRoomClosed; 0 is
// visible and open). A closed room still takes back a player with a rejoin
// ticket. No answer unless refused.
struct SetRoomFlags {
  DUEL_NET_MESSAGE(SetRoomFlags);
  std::uint8_t flags = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U8(flags);
  }
};

// How the room's current match (its latest scene load) ended on this
// device: kMatchWon or kMatchLost. The relay keeps no rules of the game: it
// reports a match to the backend only when the two devices agree. No answer
// unless refused.
struct MatchResult {
  DUEL_NET_MESSAGE(MatchResult);
  std::uint8_t outcome = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U8(outcome);
  }
};

// ---- Both ways ---------------------------------------------------------------

// The current items of one object, in the order its components wrote them.
struct StreamEntry {
  std::uint32_t objectId = 0;
  std::vector<StreamItem> items;
  bool operator==(const StreamEntry&) const = default;
};

// Client to relay: the entries of objects this device owns that changed (or
// are due for their refresh). Relay to client: the same entries as received.
struct Stream {
  DUEL_NET_MESSAGE(Stream);
  std::vector<StreamEntry> entries;
  template <class Io>
  void Fields(Io& io) {
    io.Entries(entries);
  }
};

// ---- Relay to client -------------------------------------------------------

// The connection is accepted: the connected-to-master event. Limits the relay
// holds this peer to, and its player time-to-live.
struct Welcome {
  DUEL_NET_MESSAGE(Welcome);
  std::string nickname;
  std::uint16_t maxMessagesPerSecond = 0;
  std::uint32_t playerTtlMs = 0;
  std::uint32_t emptyRoomTtlMs = 0;
  template <class Io>
  void Fields(Io& io) {
    io.Text(nickname, kMaxNicknameBytes);
    io.U16(maxMessagesPerSecond);
    io.U32(playerTtlMs);
    io.U32(emptyRoomTtlMs);
  }
};

struct JoinedLobby {
  DUEL_NET_MESSAGE(JoinedLobby);
  template <class Io>
  void Fields(Io&) {}
};

struct LeftLobby {
  DUEL_NET_MESSAGE(LeftLobby);
  template <class Io>
  void Fields(Io&) {}
};

struct RoomListEntry {
  std::string name;
  std::uint8_t playerCount = 0;
  std::uint8_t maxPlayers = 0;
  std::uint8_t flags = 0;  // kRoomHidden never appears; kRoomClosed, kRoomRemoved
  template <class Io>
  void Fields(Io& io) {
    io.Text(name, kMaxRoomNameBytes);
    io.U8(playerCount);
    io.U8(maxPlayers);
    io.U8(flags);
  }
  bool operator==(const RoomListEntry&) const = default;
};

// With kListReset the client replaces its list; without, each entry replaces
// the one of that name (or removes it, with kRoomRemoved).
struct RoomList {
  DUEL_NET_MESSAGE(RoomList);
  std::uint8_t flags = 0;
  std::vector<RoomListEntry> rooms;
  template <class Io>
  void Fields(Io& io) {
    io.U8(flags);
    io.List(rooms);
  }
};

// The room the request asked for lives at `address` (host:port of another
// host of this node or of another node). The client connects there, says
// Hello, and sends JoinRoom{room, kJoinPlaced, ticket}; a failure there is the
// failure of the request it first sent.
struct Redirect {
  DUEL_NET_MESSAGE(Redirect);
  std::string address;
  std::string room;
  Ticket ticket{};
  template <class Io>
  void Fields(Io& io) {
    io.Text(address, kMaxAddressBytes);
    io.Text(room, kMaxRoomNameBytes);
    io.Bytes(ticket);
  }
};

struct PlayerInfo {
  std::uint16_t actor = 0;
  std::uint8_t flags = 0;  // kPlayerInactive
  std::string nickname;
  template <class Io>
  void Fields(Io& io) {
    io.U16(actor);
    io.U8(flags);
    io.Text(nickname, kMaxNicknameBytes);
  }
  bool operator==(const PlayerInfo&) const = default;
};

// The device is in the room. Players in join order. The room's scene
// (SceneLoaded), its cached objects (ObjectCreated) and their last streams
// follow at once. `rejoinTicket` takes this slot back after an inactive leave
// or a lost connection.
struct JoinedRoom {
  DUEL_NET_MESSAGE(JoinedRoom);
  std::string room;
  std::uint8_t maxPlayers = 0;
  std::uint8_t roomFlags = 0;
  std::uint16_t localActor = 0;
  std::uint16_t masterActor = 0;
  std::uint8_t flags = 0;  // kJoinedCreated, kJoinedRejoined
  Ticket rejoinTicket{};
  std::vector<PlayerInfo> players;
  template <class Io>
  void Fields(Io& io) {
    io.Text(room, kMaxRoomNameBytes);
    io.U8(maxPlayers);
    io.U8(roomFlags);
    io.U16(localActor);
    io.U16(masterActor);
    io.U8(flags);
    io.Bytes(rejoinTicket);
    io.List(players);
  }
};

// The three failure events share one layout.
#define DUEL_NET_FAILURE(NAME)                  \
  struct NAME {                                 \
    DUEL_NET_MESSAGE(NAME);                     \
    ResultCode code = ResultCode::kOk;          \
    std::string message;                        \
    template <class Io>                         \
    void Fields(Io& io) {                       \
      io.Code(code);                            \
      io.Text(message, kMaxResultMessageBytes); \
    }                                           \
  }
DUEL_NET_FAILURE(CreateRoomFailed);
DUEL_NET_FAILURE(JoinRoomFailed);
DUEL_NET_FAILURE(JoinRandomFailed);
#undef DUEL_NET_FAILURE

struct LeftRoom {
  DUEL_NET_MESSAGE(LeftRoom);
  template <class Io>
  void Fields(Io&) {}
};

// A new player, or (kPlayerRejoined) an inactive one back in its slot.
struct PlayerEntered {
  DUEL_NET_MESSAGE(PlayerEntered);
  PlayerInfo player;
  template <class Io>
  void Fields(Io& io) {
    player.Fields(io);
  }
};

// kPlayerInactive: the slot is kept for the player time-to-live; a second
// PlayerLeft without it follows if the player never comes back.
struct PlayerLeft {
  DUEL_NET_MESSAGE(PlayerLeft);
  std::uint16_t actor = 0;
  std::uint8_t flags = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U16(actor);
    io.U8(flags);
  }
};

// kNoActor while no active player is left.
struct MasterChanged {
  DUEL_NET_MESSAGE(MasterChanged);
  std::uint16_t actor = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U16(actor);
  }
};

// To every device of the room, the changer included; outside a room to the
// changer alone, with kNoActor.
struct NicknameChanged {
  DUEL_NET_MESSAGE(NicknameChanged);
  std::uint16_t actor = 0;
  std::string nickname;
  template <class Io>
  void Fields(Io& io) {
    io.U16(actor);
    io.Text(nickname, kMaxNicknameBytes);
  }
};

// `loadNumber` counts the room's scene loads; streams of scene objects from
// before a load are not carried over.
struct SceneLoaded {
  DUEL_NET_MESSAGE(SceneLoaded);
  std::string scene;
  std::uint32_t loadNumber = 0;
  template <class Io>
  void Fields(Io& io) {
    io.Text(scene, kMaxSceneNameBytes);
    io.U32(loadNumber);
  }
};

struct ObjectCreated {
  DUEL_NET_MESSAGE(ObjectCreated);
  std::uint32_t objectId = 0;
  std::uint16_t owner = 0;
  std::uint32_t tag = 0;
  std::string templateName;
  float x = 0, y = 0, z = 0;
  float rotation = 0;
  std::uint8_t group = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U32(objectId);
    io.U16(owner);
    io.U32(tag);
    io.Text(templateName, kMaxTemplateNameBytes);
    io.F32(x);
    io.F32(y);
    io.F32(z);
    io.F32(rotation);
    io.U8(group);
  }
};

struct ObjectDestroyed {
  DUEL_NET_MESSAGE(ObjectDestroyed);
  std::uint32_t objectId = 0;
  template <class Io>
  void Fields(Io& io) {
    io.U32(objectId);
  }
};

struct AllDestroyed {
  DUEL_NET_MESSAGE(AllDestroyed);
  template <class Io>
  void Fields(Io&) {}
};

// A reliable request was not carried out (`request` is its type): a rule or
// a limit. Dropped streams are not answered.
struct RequestRefused {
  DUEL_NET_MESSAGE(RequestRefused);
  std::uint8_t request = 0;
  ResultCode code = ResultCode::kOk;
  std::string message;
  template <class Io>
  void Fields(Io& io) {
    io.U8(request);
    io.Code(code);
    io.Text(message, kMaxResultMessageBytes);
  }
};

// The relay ends the connection; sent before the ENet disconnect. Its version
// byte is the relay's own, and this layout is the same in every version.
struct Refused {
  DUEL_NET_MESSAGE(Refused);
  ResultCode code = ResultCode::kOk;
  std::string message;
  template <class Io>
  void Fields(Io& io) {
    io.Code(code);
    io.Text(message, kMaxResultMessageBytes);
  }
};

#undef DUEL_NET_MESSAGE

using Message = std::variant<Hello, JoinLobby, LeaveLobby, SetNickname, CreateRoom, JoinRoom, JoinRandom,
                             JoinRandomOrCreate, LeaveRoom, LoadScene, CreateObject, DestroyObject, DestroyAll,
                             SetRoomFlags, MatchResult, JoinRandomRated, JoinRandomOrCreateRated, Stream, Welcome,
                             JoinedLobby, LeftLobby, RoomList, Redirect, JoinedRoom, CreateRoomFailed, JoinRoomFailed,
                             JoinRandomFailed, LeftRoom, PlayerEntered, PlayerLeft, MasterChanged, NicknameChanged,
                             SceneLoaded, ObjectCreated, ObjectDestroyed, AllDestroyed, RequestRefused, Refused>;

}  // namespace net
