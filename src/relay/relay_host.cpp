/*
 * Serves the connections of one ENet host and passes their requests to the handlers for rooms,
 * lobby and matches. Service drives it: it drains ENet's events, applies backend verdicts and
 * settled name claims, flushes, and runs the timers in Tick when they are due. A peer goes from
 * kAwaitingHello, through kAuthenticating when a backend is set, to kWelcomed, and to kClosing
 * once it is turned away. peers_ owns each PeerState while ENetPeer::data points at it, so
 * OnDisconnect lets go of both together. Verdicts come in through Deliver, which only queues them
 * under a lock.
 */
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
constexpr std::int64_t kCompactIntervalMs = 10000;
// Far more changes than the directory sees between two lobby pushes.
constexpr std::uint64_t kRemovalMarksKept = 100000;

}  // namespace

// The index fills the bits of a peer id from 48 up: host 0 hands out 1, 2, 3, while host 1 starts
// at 281474976710657 (2^48 + 1). The witness callback keeps a reference to the node, so the node
// must outlive its hosts.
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

// The gauges in metrics_ are shared with the node's other hosts, so this one takes back just its
// own share: its rooms, its connections and those of them that were welcomed.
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

// Only the first call may wait, up to waitMs; enet_host_check_events then hands out what is
// already queued without touching the socket.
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
        // ENet gives the packet to whoever takes the event, so it is destroyed even when the peer
        // has no state left.
        if (auto* p = static_cast<PeerState*>(event.peer->data)) OnReceive(*p, *event.packet, nowMs);
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    got = enet_host_check_events(host_, &event);
  }
  // After the events, so that a peer whose disconnect has just been handled is already out of
  // peers_ and gets no Welcome.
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
  // Also the clock for Close and Shutdown, which are given no time of their own; there it lags by
  // as long as the last tick is past.
  lastTickMs_ = nowMs;
  // ENet's own array, in order: far cheaper to walk than the peer map.
  for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
    // Slots with no data have no PeerState here, so they are passed over.
    if (peer->data) net::BoundResends(*peer, options_.peerTimeoutMs);
  }
  // Connections wait for their Hello in the order they came, so only the
  // oldest few are ever looked at.
  while (!awaitingHello_.empty()) {
    auto it = peers_.find(awaitingHello_.front());
    if (it != peers_.end() && it->second->phase == PeerState::Phase::kAwaitingHello) {
      PeerState& p = *it->second;
      // The front is the oldest, so if it still has time, so have those behind it. A wait of
      // exactly 5000 ms is still allowed; 5001 is not.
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
  if (!searching_.empty() && nowMs - lastSearchMs_ >= kRatedSearchIntervalMs) {
    lastSearchMs_ = nowMs;
    RetrySearches(nowMs);
  }
  if (nowMs - lastLobbyPushMs_ >= kLobbyPushIntervalMs) {
    lastLobbyPushMs_ = nowMs;
    PushLobby(nowMs);
  }
}

// Says goodbye to everyone, then keeps ENet running so that the messages go out and the
// disconnects come back. It ends early once OnDisconnect has emptied peers_; with a graceMs of
// 1000 it makes at most 100 passes.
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
      // What clients still send is not read, but each packet is ours to free.
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  }
}

// Leaves the verdict for ApplyVerdicts, since peers_ has no lock of its own and belongs to the
// thread that runs Service.
void RelayHost::Deliver(Verdict verdict) {
  std::lock_guard lock(verdictsMutex_);
  verdicts_.push_back(std::move(verdict));
}

void RelayHost::ApplyVerdicts(std::int64_t) {
  std::vector<Verdict> ready;
  {
    std::lock_guard lock(verdictsMutex_);
    // The swap keeps the lock short: welcoming and closing peers then holds up no thread in
    // Deliver.
    ready.swap(verdicts_);
  }
  for (Verdict& v : ready) {
    auto it = peers_.find(v.peerId);
    // The peer may have left or been closed while the backend was asked. Ids are counted up and
    // not used again, so a late verdict cannot land on a newcomer.
    if (it == peers_.end() || it->second->phase != PeerState::Phase::kAuthenticating) continue;
    PeerState& p = *it->second;
    if (v.code == ResultCode::kOk) {
      p.accountId = std::move(v.accountId);
      p.rating = v.rating;
      // The display name is the nickname; one the rules refuse is left out.
      Welcome(p, net::NicknameProblem(v.displayName) ? std::string() : v.displayName);
    } else if (v.code == ResultCode::kNotAuthenticated) {
      CountDrop(p, Drop::kNotAuthenticated, "relay ticket refused by the backend");
      Close(p, v.code, net::DisconnectReason::kNotAuthenticated,
            "the relay ticket is missing, not valid or has expired; log in again");
    } else {
      // Any other code means that the check itself failed, so it is not counted as a refused
      // ticket. The client can tell the two apart by the code, as the disconnect reason is the
      // same.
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
  // The bucket starts full, with two seconds' worth: at 100 messages a second, a new peer may send
  // 200 at once.
  p->tokens = 2.0 * options_.maxMessagesPerSecond;
  p->refilledAtMs = nowMs;
  p->windowStartMs = nowMs;
  char ip[64] = "?";
  enet_address_get_host_ip(&peer->address, ip, sizeof ip);
  p->address = std::string(ip) + ":" + std::to_string(peer->address.port);
  // The 0 keeps ENet's default retry limit. With minimum and maximum equal, a peer that
  // acknowledges nothing is given up after peerTimeoutMs, whatever its round trip.
  enet_peer_timeout(peer, 0, options_.peerTimeoutMs, options_.peerTimeoutMs);
  // The state sits behind a unique_ptr, so this address holds when peers_ grows or its entry
  // moves.
  peer->data = p.get();
  awaitingHello_.push_back(p->id);
  peers_[p->id] = std::move(p);
  ++metrics_.connections;
  // Counts every connection from here on, while load_ counts a peer only from its Welcome.
  connections_.fetch_add(1, std::memory_order_relaxed);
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
  // Close has already taken a closing peer off the player count and changed its phase, so it is
  // not taken off twice.
  if (p->phase == PeerState::Phase::kWelcomed) {
    --metrics_.players;
    load_.fetch_sub(1, std::memory_order_relaxed);
  }
  --metrics_.connections;
  connections_.fetch_sub(1, std::memory_order_relaxed);
  // Cleared before the erase frees the state: ENet uses its peer slots again, and Service and Tick
  // take a non-null data for a live PeerState.
  peer->data = nullptr;
  peers_.erase(p->id);
}

// Starts the end of a connection. The PeerState stays in peers_ until ENet reports the disconnect,
// so callers may still touch p afterwards. A second call does nothing, which keeps the refusal and
// the counters to one each.
void RelayHost::Close(PeerState& p, ResultCode code, net::DisconnectReason reason, const std::string& message) {
  if (p.phase == PeerState::Phase::kClosing) return;
  if (code != ResultCode::kOk) Send(p, net::Refused{code, message});
  // No slot is kept for a peer the relay itself turns away, even when lost players may come back.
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
  // Refills for the time since the last message, up to two seconds' worth. At 100 a second, 50 ms
  // bring 5 tokens; after a long silence the bucket stops at 200.
  p.tokens = std::min(2 * rate, p.tokens + rate * static_cast<double>(nowMs - p.refilledAtMs) / 1000.0);
  p.refilledAtMs = nowMs;
  if (p.tokens < 1) {
    RefuseUnread(p, packet, ResultCode::kRateLimited, Drop::kRateLimited,
                 "over " + std::to_string(options_.maxMessagesPerSecond) + " messages a second");
    // The strike comes after the answer, because it may close the peer, and ENet takes no more
    // packets for one that is disconnecting.
    return Strike(p, Drop::kRateLimited, nowMs);
  }
  p.tokens -= 1;
  net::DecodeResult decoded = net::Decode(std::span(packet.data, packet.dataLength));
  if (!decoded.message) {
    // Closed at once rather than struck: a client of another version would have its next messages
    // refused as well.
    if (decoded.error == ResultCode::kVersionMismatch) {
      metrics_.Count(Drop::kVersion);
      std::fprintf(stderr, "duel-relay: peer %s refused: %s\n", p.address.c_str(), decoded.detail.c_str());
      return Close(p, ResultCode::kVersionMismatch, net::DisconnectReason::kVersionMismatch,
                   "this relay speaks protocol version " + std::to_string(net::kProtocolVersion) + ", the game " +
                       std::to_string(decoded.version) + "; update the game");
    }
    const Drop cause = decoded.error == ResultCode::kMessageTooLarge ? Drop::kTooLarge : Drop::kMalformed;
    RefuseUnread(p, packet, decoded.error, cause, decoded.detail);
    return Strike(p, cause, nowMs);
  }
  Handle(p, *decoded.message, nowMs);
}

// Counts refused messages in fixed windows: the first strike 5000 ms or more after a window's
// start opens a new one. At a limit of 100 messages a second, the 101st strike in one window ends
// the connection.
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
    // The reason given is what made up more than half of the strikes: of 101, 51 malformed ones
    // (102 > 101) give kMalformed, 50 (100 > 101 fails) give kFlooding.
    const bool malformed = 2 * p.malformedInWindow > p.refusedInWindow;
    Close(p, malformed ? ResultCode::kMalformed : ResultCode::kRateLimited,
          malformed ? net::DisconnectReason::kMalformed : net::DisconnectReason::kFlooding,
          "too many refused messages");
  }
}

void RelayHost::CountDrop(PeerState& p, Drop cause, const std::string& detail) {
  metrics_.Count(cause);
  // One bit for each cause, kept per connection, so a flood writes one log line and not thousands.
  // The causes must stay below 32 to fit: cause 3 is bit value 8.
  const std::uint32_t bit = 1u << static_cast<unsigned>(cause);
  if (p.loggedCauses & bit) return;
  p.loggedCauses |= bit;
  std::fprintf(stderr, "duel-relay: peer %s: dropped (%s): %s; further drops of this kind are counted only\n",
               p.address.c_str(), DropName(cause), detail.c_str());
}

// Answers a message that was never decoded, so the request's type is taken straight from its
// header bytes.
void RelayHost::RefuseUnread(PeerState& p, const ENetPacket& packet, ResultCode code, Drop cause,
                             const std::string& detail) {
  CountDrop(p, cause, detail);
  // A stream is no request, and a message shorter than its header names none.
  if (packet.dataLength < net::kHeaderBytes) return;
  const std::uint8_t type = packet.data[1];
  if (type == static_cast<std::uint8_t>(MessageType::kStream)) return;
  Send(p, net::RequestRefused{type, code, detail.substr(0, net::kMaxResultMessageBytes)});
}

// Turns down a decoded request and leaves the connection open. It adds no strike; a caller that
// wants one calls Strike itself.
void RelayHost::Refuse(PeerState& p, MessageType request, ResultCode code, Drop cause, const std::string& message) {
  CountDrop(p, cause, std::string(net::MessageTypeName(request)) + ": " + message);
  Send(p, net::RequestRefused{static_cast<std::uint8_t>(request), code, message});
}

void RelayHost::Handle(PeerState& p, net::Message& message, std::int64_t nowMs) {
  // Taken before the phase check, as it is the one message a peer may send before its Welcome;
  // OnHello looks at the phase itself.
  if (auto* hello = std::get_if<net::Hello>(&message)) return OnHello(p, *hello);
  const auto type = std::visit([](const auto& m) { return std::decay_t<decltype(m)>::kType; }, message);
  if (p.phase != PeerState::Phase::kWelcomed) {
    // Streams are not answered; a request is.
    if (type == MessageType::kStream) return CountDrop(p, Drop::kNotWelcomed, "stream before Welcome");
    return Refuse(p, type, ResultCode::kNotWelcomed, Drop::kNotWelcomed, "say Hello first");
  }
  // The branch is picked at compile time for each message type. A new request type needs its own
  // branch here, or it falls to the last one, where its sender is refused and struck.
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
        } else if constexpr (std::is_same_v<T, net::JoinRandomRated>) {
          // The two zeros stand where the creating form carries createMaxPlayers and createFlags;
          // this form has no room to make, and the type passed along tells them apart.
          OnRatedSearch(p, {T::kType, m.expectedMaxPlayers, 0, 0, nowMs}, m.rating, nowMs);
        } else if constexpr (std::is_same_v<T, net::JoinRandomOrCreateRated>) {
          OnRatedSearch(p, {T::kType, m.expectedMaxPlayers, m.createMaxPlayers, m.createFlags, nowMs}, m.rating, nowMs);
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
          Refuse(p, T::kType, ResultCode::kMalformed, Drop::kMalformed,
                 std::string(net::MessageTypeName(T::kType)) + " is not a request");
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
    // Checked before the backend is asked, so a bad name costs no session check.
    CountDrop(p, Drop::kInvalidName, *problem);
    return Close(p, ResultCode::kInvalidName, net::DisconnectReason::kMalformed, *problem);
  }
  // Without a backend the client's own nickname is used. With one it is checked but not kept: the
  // name comes with the verdict.
  if (options_.backendUrl.empty()) return Welcome(p, std::move(hello.nickname));
  // Set before the check starts, because ApplyVerdicts skips a peer in any other phase. It also
  // ends the Hello deadline, which Tick applies only to kAwaitingHello.
  p.phase = PeerState::Phase::kAuthenticating;
  node_.CheckSession(index_, p.id, std::move(hello.relayTicket));
}

void RelayHost::Welcome(PeerState& p, std::string nickname) {
  // The host keeps peers beyond its players, so a newcomer over the limit can
  // still be told why it is turned away.
  if (load() >= node_.plan().playersPerHost) {
    // The peer is not yet kWelcomed here, so Close takes nothing off load_, which never counted
    // it.
    CountDrop(p, Drop::kRelayFull, "the host holds its " + std::to_string(node_.plan().playersPerHost) + " players");
    return Close(p, ResultCode::kRelayFull, net::DisconnectReason::kRelayFull,
                 "the relay holds all the players it can; try again in a few minutes");
  }
  p.phase = PeerState::Phase::kWelcomed;
  p.nickname = std::move(nickname);
  // Both counts go down again in Close or OnDisconnect, whichever first finds the peer still
  // kWelcomed.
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
  // The slot holds its own copy of the name, which must change along with the peer's.
  if (Slot* slot = p.room->FindSlot(p.actor)) slot->nickname = p.nickname;
  SendToRoom(*p.room, net::NicknameChanged{p.actor, p.nickname});
}

// ---- Sending -------------------------------------------------------------------

void RelayHost::SendPacket(PeerState& p, ENetPacket* packet, std::uint8_t channel) {
  // Counted for each receiver: a 50-byte packet shared by three peers adds 3 messages and 150
  // bytes.
  ++metrics_.messagesOut;
  metrics_.bytesOut += packet->dataLength;
  enet_peer_send(p.peer, channel, packet);
}

void RelayHost::Send(PeerState& p, const net::Message& message, std::uint8_t channel, bool reliable) {
  // One buffer serves every send, as enet_packet_create copies the bytes out of it.
  scratch_.clear();
  net::EncodeTo(message, scratch_);
  ENetPacket* packet = enet_packet_create(scratch_.data(), scratch_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  SendPacket(p, packet, channel);
  // ENet raises the count when it queues a packet. Still zero, it was not taken, for example
  // because the peer is disconnecting, and nobody else would free it.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RelayHost::SendToRoom(Room& room, const net::Message& message, std::uint16_t except, std::uint8_t channel,
                           bool reliable) {
  scratch_.clear();
  net::EncodeTo(message, scratch_);
  // One packet shared by every receiver.
  ENetPacket* packet = enet_packet_create(scratch_.data(), scratch_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  for (Slot& s : room.slots) {
    // A slot can be without a peer, and a closing peer gets nothing more.
    if (s.peer && s.actor != except && s.peer->phase == PeerState::Phase::kWelcomed)
      SendPacket(*s.peer, packet, channel);
  }
  // Only after the loop: with no receiver at all the packet is still ours, otherwise ENet frees it
  // after the last one.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// ---- Match results -------------------------------------------------------------

void RelayHost::OnMatchResult(PeerState& p, const net::MatchResult& m, std::int64_t nowMs) {
  if (!p.room) return Refuse(p, MessageType::kMatchResult, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  // Checked before the outcome becomes a bool below, where any unknown value would pass for a
  // loss.
  if (m.outcome != net::kMatchWon && m.outcome != net::kMatchLost) {
    return Refuse(p, MessageType::kMatchResult, ResultCode::kInvalidOption, Drop::kMalformed, "unknown outcome");
  }
  // A relay that reports no matches has nobody to tell.
  if (!node_.reporter()) return;
  // Room, load number, actor and account come from the relay's own state; the message supplies
  // just the outcome, so a client speaks only for itself and for the match its room is in.
  witness_.Say(p.room->name, p.room->loadNumber, p.actor, p.accountId, m.outcome == net::kMatchWon, nowMs);
}

}  // namespace relay
