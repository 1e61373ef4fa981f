#include "relay/relay_host.h"

#include <cstdio>
#include <variant>

#include "net/codec.h"
#include "net/enet_resends.h"
#include "net/text_rules.h"
#include "relay/relay_node.h"

namespace relay {
namespace {

using net::MessageType;
using net::ResultCode;

constexpr std::int64_t kTickIntervalMs = 10;
constexpr std::int64_t kHelloDeadlineMs = 5000;
constexpr std::int64_t kStrikeWindowMs = 5000;
constexpr std::int64_t kLobbyPushIntervalMs = 250;
constexpr std::int64_t kReservationMs = 10000;
constexpr std::int64_t kCompactIntervalMs = 10000;
// Far more changes than the directory sees between two lobby pushes.
constexpr std::uint64_t kRemovalMarksKept = 100000;
// Entries of one RoomList message: each at most 1 + 64 + 3 bytes.
constexpr std::size_t kListEntriesPerMessage = (net::kMaxMessageBytes - net::kHeaderBytes - 2) / 68;

}  // namespace

RelayHost::RelayHost(RelayNode& node, int index, ENetHost* host, std::string address)
    : node_(node),
      options_(node.options()),
      metrics_(node.metrics()),
      directory_(node.directory()),
      index_(index),
      host_(host),
      address_(std::move(address)),
      // Peer ids stay unique across the node's hosts.
      nextPeerId_((static_cast<std::uint64_t>(index) << 48) + 1),
      witness_(node.metrics(), [&node](WitnessedMatch match) {
        if (auto* reporter = node.reporter()) reporter->Report(std::move(match));
      }) {}

RelayHost::~RelayHost() {
  for (auto& [name, room] : rooms_) directory_.Remove(name);
  metrics_.rooms -= static_cast<std::int64_t>(rooms_.size());
  for (auto& [id, p] : peers_) {
    if (p->phase == PeerState::Phase::kWelcomed) --metrics_.players;
    --metrics_.connections;
    p->peer->data = nullptr;
  }
  enet_host_destroy(host_);
}

void RelayHost::Service(std::int64_t nowMs, std::uint32_t waitMs) {
  ENetEvent event;
  int got = enet_host_service(host_, &event, waitMs);
  while (got > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        OnConnect(event.peer, nowMs);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        OnDisconnect(event.peer, event.data, nowMs);
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        if (auto* p = static_cast<PeerState*>(event.peer->data)) OnReceive(*p, *event.packet, nowMs);
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    got = enet_host_check_events(host_, &event);
  }
  ApplyVerdicts(nowMs);
  SettleClaims(nowMs);
  // What the events produced leaves now, not at the next wait, and not
  // after the timers either: their walk must not hold up forwarded traffic.
  enet_host_flush(host_);
  // Often enough for the timers' millisecond settings, not on every packet.
  if (nowMs - lastTickMs_ >= kTickIntervalMs) {
    Tick(nowMs);
    enet_host_flush(host_);
  }
}

void RelayHost::Tick(std::int64_t nowMs) {
  lastTickMs_ = nowMs;
  // ENet's own array, in order: far cheaper to walk than the peer map.
  for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
    if (peer->data) net::BoundResends(*peer, options_.peerTimeoutMs);
  }
  // Connections wait for their Hello in the order they came, so only the
  // oldest few are ever looked at.
  while (!awaitingHello_.empty()) {
    auto it = peers_.find(awaitingHello_.front());
    if (it != peers_.end() && it->second->phase == PeerState::Phase::kAwaitingHello) {
      PeerState& p = *it->second;
      if (nowMs - p.connectedAtMs <= kHelloDeadlineMs) break;
      Close(p, ResultCode::kNotWelcomed, net::DisconnectReason::kHelloTimeout, "no Hello within 5 seconds");
    }
    awaitingHello_.pop_front();
  }
  ExpireRooms(nowMs);
  witness_.Expire(nowMs);
  for (const std::string& name : directory_.ExpireReservations(index_, nowMs)) {
    std::fprintf(stderr, "duel-relay: room \"%s\" dropped: its creator never came\n", name.c_str());
  }
  // One host keeps the directory's removal marks from piling up.
  if (index_ == 0 && nowMs - lastCompactMs_ >= kCompactIntervalMs) {
    lastCompactMs_ = nowMs;
    directory_.Compact(kRemovalMarksKept);
  }
  if (nowMs - lastLobbyPushMs_ >= kLobbyPushIntervalMs) {
    lastLobbyPushMs_ = nowMs;
    PushLobby(nowMs);
  }
}

void RelayHost::Shutdown(std::int64_t graceMs) {
  for (auto& [id, p] : peers_) {
    if (p->phase != PeerState::Phase::kClosing) {
      Close(*p, ResultCode::kOk, net::DisconnectReason::kShutdown, "the relay is stopping");
    }
  }
  enet_host_flush(host_);
  ENetEvent event;
  for (std::int64_t waited = 0; waited < graceMs && !peers_.empty(); waited += 10) {
    while (enet_host_service(host_, &event, 10) > 0) {
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) OnDisconnect(event.peer, event.data, lastTickMs_);
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  }
}

void RelayHost::Deliver(Verdict verdict) {
  std::lock_guard lock(verdictsMutex_);
  verdicts_.push_back(std::move(verdict));
}

void RelayHost::ApplyVerdicts(std::int64_t) {
  std::vector<Verdict> ready;
  {
    std::lock_guard lock(verdictsMutex_);
    ready.swap(verdicts_);
  }
  for (Verdict& v : ready) {
    auto it = peers_.find(v.peerId);
    if (it == peers_.end() || it->second->phase != PeerState::Phase::kAuthenticating) continue;
    PeerState& p = *it->second;
    if (v.code == ResultCode::kOk) {
      p.accountId = std::move(v.accountId);
      // The display name is the nickname; one the rules refuse is left out.
      Welcome(p, net::NicknameProblem(v.displayName) ? std::string() : v.displayName);
    } else if (v.code == ResultCode::kNotAuthenticated) {
      CountDrop(p, Drop::kNotAuthenticated, "relay ticket refused by the backend");
      Close(p, v.code, net::DisconnectReason::kNotAuthenticated,
            "the relay ticket is missing, not valid or has expired; log in again");
    } else {
      Close(p, v.code, net::DisconnectReason::kNotAuthenticated, "the backend could not check the relay ticket");
    }
  }
}

// ---- Connections -------------------------------------------------------------

void RelayHost::OnConnect(ENetPeer* peer, std::int64_t nowMs) {
  auto p = std::make_unique<PeerState>();
  p->peer = peer;
  p->id = nextPeerId_++;
  p->connectedAtMs = nowMs;
  p->tokens = 2.0 * options_.maxMessagesPerSecond;
  p->refilledAtMs = nowMs;
  p->windowStartMs = nowMs;
  char ip[64] = "?";
  enet_address_get_host_ip(&peer->address, ip, sizeof ip);
  p->address = std::string(ip) + ":" + std::to_string(peer->address.port);
  enet_peer_timeout(peer, 0, options_.peerTimeoutMs, options_.peerTimeoutMs);
  peer->data = p.get();
  awaitingHello_.push_back(p->id);
  peers_[p->id] = std::move(p);
  ++metrics_.connections;
}

void RelayHost::OnDisconnect(ENetPeer* peer, std::uint32_t data, std::int64_t nowMs) {
  auto* p = static_cast<PeerState*>(peer->data);
  if (!p) return;
  if (p->room) {
    // A client leaving on purpose says so; anything else is a lost connection,
    // which keeps the slot when players may come back.
    const bool lost = data != net::kClientLeavingData;
    Vacate(*p->room, p->actor, lost && options_.playerTtlMs > 0, nowMs);
  }
  if (p->phase == PeerState::Phase::kWelcomed) {
    --metrics_.players;
    load_.fetch_sub(1, std::memory_order_relaxed);
  }
  --metrics_.connections;
  peer->data = nullptr;
  peers_.erase(p->id);
}

void RelayHost::Close(PeerState& p, ResultCode code, net::DisconnectReason reason, const std::string& message) {
  if (p.phase == PeerState::Phase::kClosing) return;
  if (code != ResultCode::kOk) Send(p, net::Refused{code, message});
  if (p.room) Vacate(*p.room, p.actor, false, lastTickMs_);
  if (p.phase == PeerState::Phase::kWelcomed) {
    --metrics_.players;
    load_.fetch_sub(1, std::memory_order_relaxed);
  }
  p.phase = PeerState::Phase::kClosing;
  // Later, not now: the refusal must go out before the disconnect.
  enet_peer_disconnect_later(p.peer, static_cast<std::uint32_t>(reason));
}

// ---- Receiving ---------------------------------------------------------------

void RelayHost::OnReceive(PeerState& p, const ENetPacket& packet, std::int64_t nowMs) {
  if (p.phase == PeerState::Phase::kClosing) return;
  ++metrics_.messagesIn;
  metrics_.bytesIn += packet.dataLength;
  // The bucket first: a flood costs one comparison a message, no decoding.
  const double rate = options_.maxMessagesPerSecond;
  p.tokens = std::min(2 * rate, p.tokens + rate * static_cast<double>(nowMs - p.refilledAtMs) / 1000.0);
  p.refilledAtMs = nowMs;
  if (p.tokens < 1) {
    CountDrop(p, Drop::kRateLimited, "over " + std::to_string(options_.maxMessagesPerSecond) + " messages a second");
    return Strike(p, Drop::kRateLimited, nowMs);
  }
  p.tokens -= 1;
  net::DecodeResult decoded = net::Decode(std::span(packet.data, packet.dataLength));
  if (!decoded.message) {
    if (decoded.error == ResultCode::kVersionMismatch) {
      metrics_.Count(Drop::kVersion);
      std::fprintf(stderr, "duel-relay: peer %s refused: %s\n", p.address.c_str(), decoded.detail.c_str());
      return Close(p, ResultCode::kVersionMismatch, net::DisconnectReason::kVersionMismatch,
                   "this relay speaks protocol version " + std::to_string(net::kProtocolVersion) + ", the game " +
                       std::to_string(decoded.version) + "; update the game");
    }
    const Drop cause = decoded.error == ResultCode::kMessageTooLarge ? Drop::kTooLarge : Drop::kMalformed;
    CountDrop(p, cause, decoded.detail);
    return Strike(p, cause, nowMs);
  }
  Handle(p, *decoded.message, nowMs);
}

void RelayHost::Strike(PeerState& p, Drop cause, std::int64_t nowMs) {
  if (nowMs - p.windowStartMs >= kStrikeWindowMs) {
    p.windowStartMs = nowMs;
    p.refusedInWindow = 0;
    p.malformedInWindow = 0;
  }
  ++p.refusedInWindow;
  if (cause == Drop::kMalformed) ++p.malformedInWindow;
  if (p.refusedInWindow > options_.maxMessagesPerSecond) {
    ++metrics_.disconnectedForLimits;
    std::fprintf(stderr, "duel-relay: peer %s disconnected: it kept breaking the limits\n", p.address.c_str());
    const bool malformed = 2 * p.malformedInWindow > p.refusedInWindow;
    Close(p, malformed ? ResultCode::kMalformed : ResultCode::kRateLimited,
          malformed ? net::DisconnectReason::kMalformed : net::DisconnectReason::kFlooding,
          "too many refused messages");
  }
}

void RelayHost::CountDrop(PeerState& p, Drop cause, const std::string& detail) {
  metrics_.Count(cause);
  const std::uint32_t bit = 1u << static_cast<unsigned>(cause);
  if (p.loggedCauses & bit) return;
  p.loggedCauses |= bit;
  std::fprintf(stderr, "duel-relay: peer %s: dropped (%s): %s; further drops of this kind are counted only\n",
               p.address.c_str(), DropName(cause), detail.c_str());
}

void RelayHost::Refuse(PeerState& p, MessageType request, ResultCode code, Drop cause, const std::string& message) {
  CountDrop(p, cause, std::string(net::MessageTypeName(request)) + ": " + message);
  Send(p, net::RequestRefused{static_cast<std::uint8_t>(request), code, message});
}

void RelayHost::Handle(PeerState& p, net::Message& message, std::int64_t nowMs) {
  if (auto* hello = std::get_if<net::Hello>(&message)) return OnHello(p, *hello);
  const auto type = std::visit([](const auto& m) { return std::decay_t<decltype(m)>::kType; }, message);
  if (p.phase != PeerState::Phase::kWelcomed) {
    // Streams are not answered; a request is.
    if (type == MessageType::kStream) return CountDrop(p, Drop::kNotWelcomed, "stream before Welcome");
    return Refuse(p, type, ResultCode::kNotWelcomed, Drop::kNotWelcomed, "say Hello first");
  }
  std::visit(
      [&](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, net::JoinLobby>) {
          p.inLobby = true;
          Send(p, net::JoinedLobby{});
          if (!p.room) SendFullList(p);
        } else if constexpr (std::is_same_v<T, net::LeaveLobby>) {
          p.inLobby = false;
          Send(p, net::LeftLobby{});
        } else if constexpr (std::is_same_v<T, net::SetNickname>) {
          OnSetNickname(p, m);
        } else if constexpr (std::is_same_v<T, net::CreateRoom>) {
          OnCreateRoom(p, m, nowMs);
        } else if constexpr (std::is_same_v<T, net::JoinRoom>) {
          OnJoinRoom(p, m, nowMs);
        } else if constexpr (std::is_same_v<T, net::JoinRandom>) {
          OnJoinRandom(p, m, nowMs);
        } else if constexpr (std::is_same_v<T, net::JoinRandomOrCreate>) {
          OnJoinRandomOrCreate(p, m, nowMs);
        } else if constexpr (std::is_same_v<T, net::LeaveRoom>) {
          OnLeaveRoom(p, m, nowMs);
        } else if constexpr (std::is_same_v<T, net::LoadScene>) {
          OnLoadScene(p, m);
        } else if constexpr (std::is_same_v<T, net::CreateObject>) {
          OnCreateObject(p, m);
        } else if constexpr (std::is_same_v<T, net::DestroyObject>) {
          OnDestroyObject(p, m);
        } else if constexpr (std::is_same_v<T, net::DestroyAll>) {
          OnDestroyAll(p);
        } else if constexpr (std::is_same_v<T, net::SetRoomFlags>) {
          OnSetRoomFlags(p, m);
        } else if constexpr (std::is_same_v<T, net::Stream>) {
          OnStream(p, m);
        } else if constexpr (std::is_same_v<T, net::MatchResult>) {
          OnMatchResult(p, m, nowMs);
        } else {
          // An event type coming from a client.
          CountDrop(p, Drop::kMalformed, std::string(net::MessageTypeName(T::kType)) + " is not a request");
          Strike(p, Drop::kMalformed, nowMs);
        }
      },
      message);
}

// ---- Hello and nickname --------------------------------------------------------

void RelayHost::OnHello(PeerState& p, net::Hello& hello) {
  if (p.phase != PeerState::Phase::kAwaitingHello) {
    return Refuse(p, MessageType::kHello, ResultCode::kAlreadyWelcomed, Drop::kMalformed, "Hello was said already");
  }
  if (auto problem = net::NicknameProblem(hello.nickname)) {
    CountDrop(p, Drop::kInvalidName, *problem);
    return Close(p, ResultCode::kInvalidName, net::DisconnectReason::kMalformed, *problem);
  }
  if (options_.backendUrl.empty()) return Welcome(p, std::move(hello.nickname));
  p.phase = PeerState::Phase::kAuthenticating;
  node_.CheckSession(index_, p.id, std::move(hello.relayTicket));
}

void RelayHost::Welcome(PeerState& p, std::string nickname) {
  p.phase = PeerState::Phase::kWelcomed;
  p.nickname = std::move(nickname);
  ++metrics_.players;
  load_.fetch_add(1, std::memory_order_relaxed);
  Send(p, net::Welcome{p.nickname, static_cast<std::uint16_t>(options_.maxMessagesPerSecond), options_.playerTtlMs,
                       options_.emptyRoomTtlMs});
}

void RelayHost::OnSetNickname(PeerState& p, const net::SetNickname& m) {
  if (auto problem = net::NicknameProblem(m.nickname)) {
    return Refuse(p, MessageType::kSetNickname, ResultCode::kInvalidName, Drop::kInvalidName, *problem);
  }
  p.nickname = m.nickname;
  if (!p.room) return Send(p, net::NicknameChanged{net::kNoActor, p.nickname});
  if (Slot* slot = p.room->FindSlot(p.actor)) slot->nickname = p.nickname;
  SendToRoom(*p.room, net::NicknameChanged{p.actor, p.nickname});
}

// ---- Rooms -------------------------------------------------------------------

void RelayHost::Fail(PeerState& p, MessageType request, ResultCode code, const std::string& message) {
  switch (request) {
    case MessageType::kCreateRoom:
      return Send(p, net::CreateRoomFailed{code, message});
    case MessageType::kJoinRandom:
      return Send(p, net::JoinRandomFailed{code, message});
    default:
      return Send(p, net::JoinRoomFailed{code, message});
  }
}

std::string RelayHost::UniqueRoomName() {
  for (;;) {
    const net::Ticket t = RelayNode::NewTicket();
    static const char* kHex = "0123456789abcdef";
    std::string name = "room-";
    for (int i = 0; i < 6; ++i) {
      name += kHex[t[i] >> 4];
      name += kHex[t[i] & 15];
    }
    if (!directory_.Contains(name)) return name;
  }
}

bool RelayHost::RoomsLeft(PeerState& p) {
  std::erase_if(p.createdRooms, [&](const std::string& name) { return !directory_.Contains(name); });
  return static_cast<int>(p.createdRooms.size()) < options_.roomsPerPeer;
}

Room& RelayHost::MakeRoom(const std::string& name, std::uint8_t maxPlayers, std::uint8_t flags) {
  auto room = std::make_unique<Room>();
  room->name = name;
  room->maxPlayers = maxPlayers;
  room->flags = flags;
  Room& ref = *room;
  rooms_[name] = std::move(room);
  ++metrics_.rooms;
  return ref;
}

void RelayHost::OnCreateRoom(PeerState& p, net::CreateRoom m, std::int64_t nowMs) {
  const MessageType request = MessageType::kCreateRoom;
  if (Busy(p, request)) return;
  if (m.maxPlayers > net::kMaxPlayersPerRoom) {
    return Fail(p, request, ResultCode::kInvalidOption,
                "a room holds at most " + std::to_string(net::kMaxPlayersPerRoom) + " players");
  }
  if (m.flags & ~(net::kRoomHidden | net::kRoomClosed)) {
    return Fail(p, request, ResultCode::kInvalidOption, "unknown room flags");
  }
  if (!m.name.empty()) {
    if (auto problem = net::NameProblem(m.name, net::kMaxRoomNameBytes)) {
      CountDrop(p, Drop::kInvalidName, *problem);
      return Fail(p, request, ResultCode::kInvalidName, *problem);
    }
  }
  if (!RoomsLeft(p)) {
    CountDrop(p, Drop::kTooManyRooms, "over the rooms-per-peer limit");
    return Fail(p, request, ResultCode::kTooManyRooms,
                "at most " + std::to_string(options_.roomsPerPeer) + " rooms created by one connection may exist");
  }
  const std::uint8_t maxPlayers = m.maxPlayers == 0 ? net::kDefaultMaxPlayers : m.maxPlayers;
  const bool named = !m.name.empty();
  // A name cannot be promised unique while the shared directory is away; a
  // room the relay names is unique enough by its random digits alone.
  const bool away = node_.DirectoryAway();
  if (named && away) return FailWithoutDirectory(p);
  RelayHost& target = node_.PickHost(*this);
  DirectoryEntry entry;
  entry.maxPlayers = maxPlayers;
  entry.flags = m.flags;
  entry.host = target.index();
  entry.address = target.address();
  if (&target != this) {
    entry.reserved = true;
    entry.ticket = RelayNode::NewTicket();
    entry.reservedUntilMs = nowMs + kReservationMs;
  }
  entry.claiming = node_.SharesDirectory() && !away;
  for (int attempt = 0;; ++attempt) {
    entry.name = named ? m.name : UniqueRoomName();
    if (directory_.Add(entry)) break;
    if (named || attempt > 8) {
      return Fail(p, request, ResultCode::kRoomNameTaken, "a room named \"" + entry.name + "\" exists already");
    }
  }
  p.createdRooms.push_back(entry.name);
  if (entry.claiming) return StartClaim(p, std::move(entry), named, 0, nowMs);
  FinishCreate(p, entry, nowMs);
}

bool RelayHost::Busy(PeerState& p, MessageType request) {
  if (p.room) {
    Fail(p, request, ResultCode::kAlreadyInRoom, "already in room \"" + p.room->name + "\"");
  } else if (p.creating) {
    Fail(p, request, ResultCode::kAlreadyInRoom, "a room this player asked for is being created");
  }
  return p.room || p.creating;
}

void RelayHost::StartClaim(PeerState& p, DirectoryEntry entry, bool named, int attempt, std::int64_t nowMs) {
  p.creating = true;
  NameClaims::Claim claim{p.id, std::move(entry), named, attempt, nowMs + RedisDirectory::kClaimWaitMs, {}};
  claim.stamp = node_.ClaimName(index_, claims_.NextId(), claim.entry.name);
  claims_.Add(std::move(claim));
}

void RelayHost::SettleClaims(std::int64_t nowMs) {
  for (NameClaims::Settled& s : claims_.Take(nowMs)) {
    DirectoryEntry& entry = s.claim.entry;
    auto it = peers_.find(s.claim.peerId);
    PeerState* p = it != peers_.end() && it->second->phase == PeerState::Phase::kWelcomed ? it->second.get() : nullptr;
    if (p) p->creating = false;
    const bool keep = s.result == ClaimResult::kClaimed || (s.result == ClaimResult::kUnavailable && !s.claim.named);
    if (!p || !keep) {
      directory_.Settle(entry.name, false);
      // Redis may hold the name for this claim, or grant it late.
      if (s.result != ClaimResult::kTaken) node_.ReleaseName(entry.name, s.claim.stamp);
      if (!p) continue;
      if (s.result == ClaimResult::kUnavailable) {
        FailWithoutDirectory(*p);
      } else if (!s.claim.named && s.claim.attempt < 8) {
        // Another node drew the same digits: draw again.
        do {
          entry.name = UniqueRoomName();
        } while (!directory_.Add(entry));
        p->createdRooms.push_back(entry.name);
        StartClaim(*p, std::move(entry), false, s.claim.attempt + 1, nowMs);
      } else {
        Fail(*p, MessageType::kCreateRoom, ResultCode::kRoomNameTaken,
             "a room named \"" + entry.name + "\" exists already");
      }
      continue;
    }
    // A reservation expires long after any claim settles; this is not expected.
    if (!directory_.Settle(entry.name, true)) {
      node_.ReleaseName(entry.name, s.claim.stamp);
      FailWithoutDirectory(*p);
      continue;
    }
    entry.claiming = false;
    FinishCreate(*p, entry, nowMs);
  }
}

void RelayHost::FailWithoutDirectory(PeerState& p) {
  const std::string message =
      "the room directory is not answering, so a room name cannot be promised unique; try again shortly, or "
      "create the room without a name";
  CountDrop(p, Drop::kDirectoryUnavailable, message);
  Fail(p, MessageType::kCreateRoom, ResultCode::kDirectoryUnavailable, message);
}

void RelayHost::FinishCreate(PeerState& p, const DirectoryEntry& entry, std::int64_t nowMs) {
  if (entry.host != index_) {
    Send(p, net::Redirect{entry.address, entry.name, entry.ticket});
    return;
  }
  Enter(p, MakeRoom(entry.name, entry.maxPlayers, entry.flags), true, nowMs);
}

bool RelayHost::Redirected(PeerState& p, const DirectoryEntry& entry, const net::Ticket& ticket) {
  if (entry.host == index_) return false;
  Send(p, net::Redirect{entry.address, entry.name, ticket});
  return true;
}

void RelayHost::OnJoinRoom(PeerState& p, const net::JoinRoom& m, std::int64_t nowMs) {
  const MessageType request = MessageType::kJoinRoom;
  if (Busy(p, request)) return;
  if (auto problem = net::NameProblem(m.name, net::kMaxRoomNameBytes)) {
    CountDrop(p, Drop::kInvalidName, *problem);
    return Fail(p, request, ResultCode::kInvalidName, *problem);
  }
  const bool rejoin = m.flags & net::kJoinRejoin;
  const bool placed = m.flags & net::kJoinPlaced;
  auto local = rooms_.find(m.name);
  if (local == rooms_.end()) {
    auto entry = directory_.Find(m.name);
    if (placed && entry && entry->reserved && directory_.Claim(m.name, index_, m.ticket)) {
      return Enter(p, MakeRoom(m.name, entry->maxPlayers, entry->flags), true, nowMs);
    }
    if (entry && !entry->reserved && Redirected(p, *entry, m.ticket)) return;
    return Fail(p, request, ResultCode::kRoomNotFound, "no room is named \"" + m.name + "\"");
  }
  Room& room = *local->second;
  if (rejoin || placed) {
    for (Slot& slot : room.slots) {
      if (!slot.peer && slot.rejoinTicket == m.ticket) return Rejoin(p, room, slot);
    }
    if (rejoin) return Fail(p, request, ResultCode::kRejoinRefused, "no slot waits for this player in the room");
  }
  if (room.flags & net::kRoomClosed) return Fail(p, request, ResultCode::kRoomClosed, "the room is closed");
  if (room.slots.size() >= room.maxPlayers) return Fail(p, request, ResultCode::kRoomFull, "the room is full");
  Enter(p, room, false, nowMs);
}

RelayHost::RandomPick RelayHost::PickRandomRoom(PeerState& p, std::uint8_t expectedMaxPlayers) {
  auto entry = directory_.PickForRandomJoin(expectedMaxPlayers);
  if (!entry) return {};
  if (Redirected(p, *entry, net::Ticket{})) return {nullptr, true};
  // The directory names only rooms this thread made, but a stale entry is
  // no reason to fall over.
  auto local = rooms_.find(entry->name);
  return {local == rooms_.end() ? nullptr : local->second.get(), false};
}

void RelayHost::OnJoinRandom(PeerState& p, const net::JoinRandom& m, std::int64_t nowMs) {
  const MessageType request = MessageType::kJoinRandom;
  if (Busy(p, request)) return;
  const RandomPick pick = PickRandomRoom(p, m.expectedMaxPlayers);
  if (pick.redirected) return;
  if (!pick.room) return Fail(p, request, ResultCode::kNoMatchingRoom, "no open room has space");
  Enter(p, *pick.room, false, nowMs);
}

void RelayHost::OnJoinRandomOrCreate(PeerState& p, const net::JoinRandomOrCreate& m, std::int64_t nowMs) {
  if (Busy(p, MessageType::kCreateRoom)) return;
  const RandomPick pick = PickRandomRoom(p, m.expectedMaxPlayers);
  if (pick.redirected) return;
  if (pick.room) return Enter(p, *pick.room, false, nowMs);
  OnCreateRoom(p, net::CreateRoom{"", m.createMaxPlayers, m.createFlags}, nowMs);
}

void RelayHost::Enter(PeerState& p, Room& room, bool created, std::int64_t) {
  Slot slot;
  // Actor numbers wrap after 65,535 joins; 0 is nobody and a held number stays its player's.
  do {
    slot.actor = room.nextActor++;
  } while (slot.actor == net::kNoActor || room.FindSlot(slot.actor));
  slot.rejoinTicket = RelayNode::NewTicket();
  room.slots.push_back(slot);
  Seat(p, room, room.slots.back(), created ? net::kJoinedCreated : 0, 0);
}

void RelayHost::Rejoin(PeerState& p, Room& room, Slot& slot) {
  slot.inactiveUntilMs = 0;
  Seat(p, room, slot, net::kJoinedRejoined, net::kPlayerRejoined);
}

void RelayHost::Seat(PeerState& p, Room& room, Slot& slot, std::uint8_t joinedFlags, std::uint8_t playerFlags) {
  slot.peer = &p;
  slot.nickname = p.nickname;
  room.emptySinceMs = -1;
  p.room = &room;
  p.actor = slot.actor;
  // A room whose players all went is taken over by the first to come.
  if (room.master == net::kNoActor) room.master = slot.actor;
  Publish(room);
  net::JoinedRoom joined;
  joined.room = room.name;
  joined.maxPlayers = room.maxPlayers;
  joined.roomFlags = room.flags;
  joined.localActor = slot.actor;
  joined.masterActor = room.master;
  joined.flags = joinedFlags;
  joined.rejoinTicket = slot.rejoinTicket;
  joined.players = room.PlayerList();
  Send(p, joined);
  SendRoomState(p, room);
  SendToRoom(room, net::PlayerEntered{{slot.actor, playerFlags, slot.nickname}}, slot.actor);
}

void RelayHost::SendRoomState(PeerState& p, Room& room) {
  if (!room.scene.empty()) Send(p, net::SceneLoaded{room.scene, room.loadNumber});
  for (auto& [id, object] : room.objects) Send(p, object.created);
  // The last state of every object, packed into as few messages as fit;
  // reliable on the stream channel, so later updates cannot overtake it.
  net::Stream batch;
  std::size_t bytes = net::kStreamHeaderBytes;
  auto add = [&](std::uint32_t id, const std::vector<net::StreamItem>& items) {
    net::StreamEntry entry{id, items};
    const std::size_t size = net::EncodedSize(entry);
    if (!batch.entries.empty() &&
        (bytes + size > net::kMaxMessageBytes || batch.entries.size() == net::kMaxEntriesPerStream)) {
      Send(p, batch, net::kStreamChannel, true);
      batch.entries.clear();
      bytes = net::kStreamHeaderBytes;
    }
    batch.entries.push_back(std::move(entry));
    bytes += size;
  };
  for (auto& [id, object] : room.objects) {
    if (object.streamed) add(id, object.lastItems);
  }
  for (auto& [id, items] : room.sceneStreams) add(id, items);
  if (!batch.entries.empty()) Send(p, batch, net::kStreamChannel, true);
}

void RelayHost::OnLeaveRoom(PeerState& p, const net::LeaveRoom& m, std::int64_t nowMs) {
  if (!p.room) {
    return Refuse(p, MessageType::kLeaveRoom, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  }
  Vacate(*p.room, p.actor, m.becomeInactive != 0 && options_.playerTtlMs > 0, nowMs);
  Send(p, net::LeftRoom{});
  if (p.inLobby) SendFullList(p);
}

void RelayHost::Vacate(Room& room, std::uint16_t actor, bool inactive, std::int64_t nowMs) {
  Slot* slot = room.FindSlot(actor);
  if (!slot) return;
  if (slot->peer) {
    slot->peer->room = nullptr;
    slot->peer->actor = 0;
  }
  slot->peer = nullptr;
  // The next master is found while the leaver still has its place in the order.
  const std::uint16_t nextMaster = room.master == actor ? room.NextActive(actor) : room.master;
  if (inactive) {
    slot->inactiveUntilMs = nowMs + options_.playerTtlMs;
    expiring_.insert(room.name);
    SendToRoom(room, net::PlayerLeft{actor, net::kPlayerInactive});
  } else {
    RemoveSlot(room, actor);
  }
  if (nextMaster != room.master) {
    room.master = nextMaster;
    if (nextMaster != net::kNoActor) SendToRoom(room, net::MasterChanged{nextMaster});
  }
  if (room.slots.empty()) {
    room.emptySinceMs = nowMs;
    expiring_.insert(room.name);
  }
  Publish(room);
}

void RelayHost::RemoveSlot(Room& room, std::uint16_t actor) {
  // The player's objects go with it.
  for (auto it = room.objects.begin(); it != room.objects.end();) {
    if (it->second.created.owner == actor) {
      SendToRoom(room, net::ObjectDestroyed{it->first});
      it = room.objects.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(room.slots, [&](const Slot& s) { return s.actor == actor; });
  SendToRoom(room, net::PlayerLeft{actor, 0});
  // Nobody is left to come back to the scene: the next to come starts the room
  // afresh, not inside the last players' match, alone, on its stale state.
  if (room.slots.empty()) {
    room.scene.clear();
    room.sceneStreams.clear();
  }
}

void RelayHost::Publish(Room& room) {
  directory_.Update(room.name, static_cast<std::uint8_t>(room.slots.size()), room.maxPlayers, room.flags);
}

void RelayHost::ExpireRooms(std::int64_t nowMs) {
  for (auto name = expiring_.begin(); name != expiring_.end();) {
    auto it = rooms_.find(*name);
    if (it == rooms_.end()) {
      name = expiring_.erase(name);
      continue;
    }
    Room& room = *it->second;
    std::vector<std::uint16_t> expired;
    bool waiting = false;
    for (const Slot& s : room.slots) {
      if (!s.peer && s.inactiveUntilMs <= nowMs) expired.push_back(s.actor);
      waiting = waiting || (!s.peer && s.inactiveUntilMs > nowMs);
    }
    for (std::uint16_t actor : expired) RemoveSlot(room, actor);
    if (!expired.empty()) {
      if (room.slots.empty()) room.emptySinceMs = nowMs;
      Publish(room);
    }
    if (room.slots.empty() && nowMs - room.emptySinceMs >= options_.emptyRoomTtlMs) {
      directory_.Remove(room.name);
      --metrics_.rooms;
      rooms_.erase(it);
      name = expiring_.erase(name);
    } else if (!room.slots.empty() && !waiting) {
      // Nothing left to expire; a slot going inactive or the last player
      // leaving puts it back.
      name = expiring_.erase(name);
    } else {
      ++name;
    }
  }
}

// ---- Lobby -------------------------------------------------------------------

void RelayHost::SendList(PeerState& p, std::uint8_t flags, const std::vector<net::RoomListEntry>& rooms) {
  std::size_t at = 0;
  do {
    net::RoomList list;
    list.flags = at == 0 ? flags : 0;
    const std::size_t end = std::min(rooms.size(), at + kListEntriesPerMessage);
    list.rooms.assign(rooms.begin() + static_cast<std::ptrdiff_t>(at),
                      rooms.begin() + static_cast<std::ptrdiff_t>(end));
    Send(p, list);
    at = end;
  } while (at < rooms.size());
}

void RelayHost::SendFullList(PeerState& p) { SendList(p, net::kListReset, directory_.Listed()); }

void RelayHost::PushLobby(std::int64_t) {
  std::vector<net::RoomListEntry> changes;
  const std::uint64_t sequence = directory_.ChangesSince(listedSequence_, changes);
  listedSequence_ = sequence;
  if (changes.empty()) return;
  for (auto& [id, p] : peers_) {
    if (p->phase == PeerState::Phase::kWelcomed && p->inLobby && !p->room) SendList(*p, 0, changes);
  }
}

// ---- Scene, objects, streams -----------------------------------------------------

void RelayHost::OnLoadScene(PeerState& p, const net::LoadScene& m) {
  const MessageType request = MessageType::kLoadScene;
  if (!p.room) return Refuse(p, request, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  if (p.room->master != p.actor) {
    return Refuse(p, request, ResultCode::kNotMaster, Drop::kNotMaster, "only the master client loads scenes");
  }
  if (auto problem = net::NameProblem(m.scene, net::kMaxSceneNameBytes)) {
    return Refuse(p, request, ResultCode::kInvalidName, Drop::kInvalidName, *problem);
  }
  Room& room = *p.room;
  room.scene = m.scene;
  ++room.loadNumber;
  room.sceneStreams.clear();
  SendToRoom(room, net::SceneLoaded{room.scene, room.loadNumber});
}

void RelayHost::OnCreateObject(PeerState& p, const net::CreateObject& m) {
  const MessageType request = MessageType::kCreateObject;
  if (!p.room) return Refuse(p, request, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  if (auto problem = net::NameProblem(m.templateName, net::kMaxTemplateNameBytes)) {
    return Refuse(p, request, ResultCode::kInvalidName, Drop::kInvalidName, *problem);
  }
  Room& room = *p.room;
  if (room.objects.size() >= net::kMaxObjectsPerRoom || room.nextObjectId >= net::kFirstSceneObjectId) {
    return Refuse(p, request, ResultCode::kTooManyObjects, Drop::kTooManyObjects,
                  "a room holds at most " + std::to_string(net::kMaxObjectsPerRoom) + " objects");
  }
  net::ObjectCreated created;
  created.objectId = room.nextObjectId++;
  created.owner = p.actor;
  created.tag = m.tag;
  created.templateName = m.templateName;
  created.x = m.x;
  created.y = m.y;
  created.z = m.z;
  created.rotation = m.rotation;
  created.group = m.group;
  room.objects[created.objectId].created = created;
  SendToRoom(room, created);
}

void RelayHost::OnDestroyObject(PeerState& p, const net::DestroyObject& m) {
  const MessageType request = MessageType::kDestroyObject;
  if (!p.room) return Refuse(p, request, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  Room& room = *p.room;
  auto it = room.objects.find(m.objectId);
  if (it == room.objects.end()) {
    return Refuse(p, request, ResultCode::kNoSuchObject, Drop::kNoSuchObject,
                  "no object " + std::to_string(m.objectId) + " in the room");
  }
  if (it->second.created.owner != p.actor && room.master != p.actor) {
    return Refuse(p, request, ResultCode::kNotOwner, Drop::kNotOwner,
                  "only the owner or the master client destroys an object");
  }
  room.objects.erase(it);
  SendToRoom(room, net::ObjectDestroyed{m.objectId});
}

void RelayHost::OnDestroyAll(PeerState& p) {
  const MessageType request = MessageType::kDestroyAll;
  if (!p.room) return Refuse(p, request, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  if (p.room->master != p.actor) {
    return Refuse(p, request, ResultCode::kNotMaster, Drop::kNotMaster, "only the master client destroys all");
  }
  p.room->objects.clear();
  SendToRoom(*p.room, net::AllDestroyed{});
}

void RelayHost::OnSetRoomFlags(PeerState& p, const net::SetRoomFlags& m) {
  const MessageType request = MessageType::kSetRoomFlags;
  if (!p.room) return Refuse(p, request, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  if (p.room->master != p.actor) {
    return Refuse(p, request, ResultCode::kNotMaster, Drop::kNotMaster, "only the master client sets the room's flags");
  }
  if (m.flags & ~(net::kRoomHidden | net::kRoomClosed)) {
    return Refuse(p, request, ResultCode::kInvalidOption, Drop::kMalformed, "unknown room flags");
  }
  p.room->flags = m.flags;
  // The directory carries the change to the lobbies and the other nodes.
  Publish(*p.room);
}

void RelayHost::OnStream(PeerState& p, net::Stream& m) {
  if (!p.room) return CountDrop(p, Drop::kNotInRoom, "stream outside a room");
  Room& room = *p.room;
  std::vector<net::StreamEntry> accepted;
  accepted.reserve(m.entries.size());
  for (net::StreamEntry& entry : m.entries) {
    if (entry.objectId >= net::kFirstSceneObjectId) {
      if (room.master != p.actor) {
        CountDrop(p, Drop::kNotMaster, "stream of a scene object by another than the master client");
        continue;
      }
      room.sceneStreams[entry.objectId] = entry.items;
    } else {
      auto it = room.objects.find(entry.objectId);
      if (it == room.objects.end()) {
        CountDrop(p, Drop::kNoSuchObject, "stream of object " + std::to_string(entry.objectId) + ", unknown here");
        continue;
      }
      if (it->second.created.owner != p.actor) {
        CountDrop(p, Drop::kNotOwner,
                  "stream of object " + std::to_string(entry.objectId) + " by another than its owner");
        continue;
      }
      it->second.lastItems = entry.items;
      it->second.streamed = true;
    }
    accepted.push_back(std::move(entry));
  }
  if (accepted.empty()) return;
  m.entries = std::move(accepted);
  SendToRoom(room, m, p.actor, net::kStreamChannel, false);
}

// ---- Sending -------------------------------------------------------------------

void RelayHost::SendPacket(PeerState& p, ENetPacket* packet, std::uint8_t channel) {
  ++metrics_.messagesOut;
  metrics_.bytesOut += packet->dataLength;
  enet_peer_send(p.peer, channel, packet);
}

void RelayHost::Send(PeerState& p, const net::Message& message, std::uint8_t channel, bool reliable) {
  scratch_.clear();
  net::EncodeTo(message, scratch_);
  ENetPacket* packet = enet_packet_create(scratch_.data(), scratch_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  SendPacket(p, packet, channel);
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RelayHost::SendToRoom(Room& room, const net::Message& message, std::uint16_t except, std::uint8_t channel,
                           bool reliable) {
  scratch_.clear();
  net::EncodeTo(message, scratch_);
  // One packet shared by every receiver.
  ENetPacket* packet = enet_packet_create(scratch_.data(), scratch_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  for (Slot& s : room.slots) {
    if (s.peer && s.actor != except && s.peer->phase == PeerState::Phase::kWelcomed)
      SendPacket(*s.peer, packet, channel);
  }
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// ---- Match results -------------------------------------------------------------

void RelayHost::OnMatchResult(PeerState& p, const net::MatchResult& m, std::int64_t nowMs) {
  if (!p.room) return Refuse(p, MessageType::kMatchResult, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  if (m.outcome != net::kMatchWon && m.outcome != net::kMatchLost) {
    return Refuse(p, MessageType::kMatchResult, ResultCode::kInvalidOption, Drop::kMalformed, "unknown outcome");
  }
  // A relay that reports no matches has nobody to tell.
  if (!node_.reporter()) return;
  witness_.Say(p.room->name, p.room->loadNumber, p.actor, p.accountId, m.outcome == net::kMatchWon, nowMs);
}

}  // namespace relay
