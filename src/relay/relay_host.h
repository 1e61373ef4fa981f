#pragma once

// RelayHost is one class whose member functions live in several files:
//   relay_host.cpp          construction, the service loop, the timers, peers'
//                           connect/disconnect, receiving and its limits, Hello
//                           and Welcome, nicknames, sending
//   relay_host_rooms.cpp    create/join/leave/rejoin, placement on a host and
//                           redirects, the shared directory's name claims,
//                           room flags, slots and room expiry
//   relay_host_lobby.cpp    lobby room lists, in full and as changes
//   relay_host_objects.cpp  scene loads and networked objects
//   relay_host_streams.cpp  state streams and what a late joiner is sent

#include <enet/enet.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/messages.h"
#include "relay/match_witness.h"
#include "relay/name_claims.h"
#include "relay/relay_metrics.h"
#include "relay/relay_options.h"
#include "relay/room.h"
#include "relay/room_directory.h"

namespace relay {

class RelayNode;

// One connected ENet peer of a host.
struct PeerState {
  enum class Phase { kAwaitingHello, kAuthenticating, kWelcomed, kClosing };
  ENetPeer* peer = nullptr;
  std::uint64_t id = 0;
  Phase phase = Phase::kAwaitingHello;
  std::int64_t connectedAtMs = 0;
  std::string nickname;
  // The account's public id when the relay checks tickets; empty otherwise.
  std::string accountId;
  bool inLobby = false;
  Room* room = nullptr;
  std::uint16_t actor = 0;
  // Messages per second: a bucket of twice the rate, refilled continuously.
  double tokens = 0;
  std::int64_t refilledAtMs = 0;
  // Refused messages in the current 5-second window; going on over the
  // limits ends the connection.
  std::int64_t windowStartMs = 0;
  int refusedInWindow = 0;
  int malformedInWindow = 0;
  // Causes already logged for this peer (one line each).
  std::uint32_t loggedCauses = 0;
  // Names of the rooms this connection created.
  std::vector<std::string> createdRooms;
  // A room of its waits for the shared directory to claim the name.
  bool creating = false;
  // The skill rating rated random joins go by: the backend's when the relay
  // checks tickets, else what the device's rated request said.
  std::uint16_t rating = net::kDefaultRating;
  // A rated random join waiting for a room near enough; `request` is
  // JoinRandomRated or JoinRandomOrCreateRated.
  struct RatedSearch {
    net::MessageType request = net::MessageType::kJoinRandomRated;
    std::uint8_t expectedMaxPlayers = 0;
    std::uint8_t createMaxPlayers = 0;
    std::uint8_t createFlags = 0;
    std::int64_t startedMs = 0;
  };
  std::optional<RatedSearch> search;
  std::string address;
};

// One ENet host and the rooms that live on it, served by one thread. Time
// comes from the caller (Service and Tick take it), so the logic never reads
// a clock of its own.
class RelayHost {
 public:
  RelayHost(RelayNode& node, int index, ENetHost* host, std::string address);
  ~RelayHost();
  RelayHost(const RelayHost&) = delete;
  RelayHost& operator=(const RelayHost&) = delete;

  int index() const { return index_; }
  const std::string& address() const { return address_; }
  // Players on this host, for placing new rooms.
  int load() const { return load_.load(std::memory_order_relaxed); }
  // ENet peers connected, welcomed or not.
  int connections() const { return connections_.load(std::memory_order_relaxed); }

  // Waits up to `waitMs` for traffic, handles it, runs the timers when 10 ms
  // have passed since they last ran; sends what it produced before it returns.
  void Service(std::int64_t nowMs, std::uint32_t waitMs);
  // Runs the timers alone: time-to-lives, Hello deadlines, lobby updates.
  void Tick(std::int64_t nowMs);
  // Tells every peer the relay stops, and gives the goodbyes up to `graceMs`.
  void Shutdown(std::int64_t graceMs);

  // A session check came back (any thread).
  struct Verdict {
    std::uint64_t peerId = 0;
    net::ResultCode code = net::ResultCode::kOk;
    std::string displayName;
    std::string accountId;
    std::uint16_t rating = net::kDefaultRating;
  };
  void Deliver(Verdict verdict);
  // The shared directory answered a name claim (any thread).
  void DeliverClaim(std::uint64_t claimId, ClaimResult result) { claims_.Answer(claimId, result); }

 private:
  void OnConnect(ENetPeer* peer, std::int64_t nowMs);
  void OnDisconnect(ENetPeer* peer, std::uint32_t data, std::int64_t nowMs);
  void OnReceive(PeerState& p, const ENetPacket& packet, std::int64_t nowMs);
  void Handle(PeerState& p, net::Message& message, std::int64_t nowMs);
  void ApplyVerdicts(std::int64_t nowMs);

  void OnHello(PeerState& p, net::Hello& hello);
  void Welcome(PeerState& p, std::string nickname);
  void OnSetNickname(PeerState& p, const net::SetNickname& m);
  void OnCreateRoom(PeerState& p, net::CreateRoom m, std::int64_t nowMs);
  void OnJoinRoom(PeerState& p, const net::JoinRoom& m, std::int64_t nowMs);
  void OnJoinRandom(PeerState& p, const net::JoinRandom& m, std::int64_t nowMs);
  void OnJoinRandomOrCreate(PeerState& p, const net::JoinRandomOrCreate& m, std::int64_t nowMs);
  void OnRatedSearch(PeerState& p, PeerState::RatedSearch search, std::uint16_t claimedRating, std::int64_t nowMs);
  // Looks for a room in the search's current band; true when the search is
  // over (the player joined, was redirected, failed or created a room).
  bool StepSearch(PeerState& p, std::int64_t nowMs);
  void RetrySearches(std::int64_t nowMs);
  void OnLeaveRoom(PeerState& p, const net::LeaveRoom& m, std::int64_t nowMs);
  void OnLoadScene(PeerState& p, const net::LoadScene& m);
  void OnCreateObject(PeerState& p, const net::CreateObject& m);
  void OnDestroyObject(PeerState& p, const net::DestroyObject& m);
  void OnDestroyAll(PeerState& p);
  void OnSetRoomFlags(PeerState& p, const net::SetRoomFlags& m);
  void OnStream(PeerState& p, net::Stream& m);
  void OnMatchResult(PeerState& p, const net::MatchResult& m, std::int64_t nowMs);

  // Failure event of a request that places a player: CreateRoomFailed,
  // JoinRoomFailed or JoinRandomFailed.
  void Fail(PeerState& p, net::MessageType request, net::ResultCode code, const std::string& message);
  void Refuse(PeerState& p, net::MessageType request, net::ResultCode code, Drop cause, const std::string& message);
  // A message refused before it was read: counted, and answered with
  // RequestRefused naming its type byte unless it is a stream.
  void RefuseUnread(PeerState& p, const ENetPacket& packet, net::ResultCode code, Drop cause,
                    const std::string& detail);
  // Counts a drop and logs its cause once for this peer.
  void CountDrop(PeerState& p, Drop cause, const std::string& detail);
  // A refused message towards the limits' strike count; may end the connection.
  void Strike(PeerState& p, Drop cause, std::int64_t nowMs);
  void Close(PeerState& p, net::ResultCode code, net::DisconnectReason reason, const std::string& message);

  std::string UniqueRoomName();
  bool RoomsLeft(PeerState& p);
  // Fails a placing request of a peer that is in a room or creating one.
  bool Busy(PeerState& p, net::MessageType request);
  void StartClaim(PeerState& p, DirectoryEntry entry, bool named, int attempt, std::int64_t nowMs);
  void SettleClaims(std::int64_t nowMs);
  void FailWithoutDirectory(PeerState& p);
  // The room's name is final: the creator goes to its host, or in.
  void FinishCreate(PeerState& p, const DirectoryEntry& entry, std::int64_t nowMs);
  Room& MakeRoom(const std::string& name, std::uint8_t maxPlayers, std::uint8_t flags);
  void Enter(PeerState& p, Room& room, bool created, std::int64_t nowMs);
  void Rejoin(PeerState& p, Room& room, Slot& slot);
  // Puts the peer in its slot and tells it and the room.
  void Seat(PeerState& p, Room& room, Slot& slot, std::uint8_t joinedFlags, std::uint8_t playerFlags);
  void SendRoomState(PeerState& p, Room& room);
  // The player leaves its slot: for good (objects go with it) or inactive.
  void Vacate(Room& room, std::uint16_t actor, bool inactive, std::int64_t nowMs);
  void RemoveSlot(Room& room, std::uint16_t actor);
  void Publish(Room& room);
  void ExpireRooms(std::int64_t nowMs);
  void PushLobby(std::int64_t nowMs);
  void SendFullList(PeerState& p);
  void SendList(PeerState& p, std::uint8_t flags, const std::vector<net::RoomListEntry>& rooms);
  bool Redirected(PeerState& p, const DirectoryEntry& entry, const net::Ticket& ticket);
  // The room a random join takes on this host; none when it was redirected
  // or no room fits; `anyOpen` whether any room has space whatever its
  // rating.
  struct RandomPick {
    Room* room = nullptr;
    bool redirected = false;
    bool anyOpen = false;
  };
  RandomPick PickRandomRoom(PeerState& p, std::uint8_t expectedMaxPlayers,
                            const std::optional<RatingWindow>& window = std::nullopt);

  void Send(PeerState& p, const net::Message& message, std::uint8_t channel = 0, bool reliable = true);
  void SendToRoom(Room& room, const net::Message& message, std::uint16_t except = 0, std::uint8_t channel = 0,
                  bool reliable = true);
  void SendPacket(PeerState& p, ENetPacket* packet, std::uint8_t channel);

  RelayNode& node_;
  const RelayOptions& options_;
  RelayMetrics& metrics_;
  RoomDirectory& directory_;
  int index_;
  ENetHost* host_;
  std::string address_;
  std::atomic<int> load_{0};
  std::atomic<int> connections_{0};
  std::uint64_t nextPeerId_;
  std::unordered_map<std::uint64_t, std::unique_ptr<PeerState>> peers_;
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  // Rooms with an inactive slot or none at all: what the timers look at.
  std::set<std::string> expiring_;
  // Ids of connections in the order they came, until their Hello deadline.
  std::deque<std::uint64_t> awaitingHello_;
  std::uint64_t listedSequence_ = 0;
  std::int64_t lastLobbyPushMs_ = 0;
  std::int64_t lastTickMs_ = 0;
  std::int64_t lastCompactMs_ = 0;
  std::int64_t lastSearchMs_ = 0;
  // Peers with a rated random join waiting.
  std::vector<std::uint64_t> searching_;
  std::mutex verdictsMutex_;
  std::vector<Verdict> verdicts_;
  NameClaims claims_;
  MatchWitness witness_;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace relay
