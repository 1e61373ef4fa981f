/*
 * Connects the game to a relay over ENet, with all socket work on a thread of its own. Requests
 * from the game's side are queued in outbox_, and Run swaps them out and hands them to a Link,
 * which turns them into wire messages. What the relay answers becomes events in inbox_, which the
 * game's side collects through TakeEvents. The two queues and the ticket are shared under mutex_,
 * and wakeFd_ cuts the thread's sleep short when there is something to do. When the settings have
 * a ticket source, a connect and the requests after it are held back until the ticket has come.
 */
#include "platform/multiplayer/live/enet_multiplayer_service.h"

#include <enet/enet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "net/codec.h"
#include "net/enet_resends.h"
#include "net/protocol.h"
#include "net/text_rules.h"
#include "platform/multiplayer/live/sim_link.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Splits at the last colon, so "relay:7000" gives host "relay" and port 7000. The port may have at
// most five digits, which keeps std::stoi from overflowing: "99999" still parses and then fails
// the range check. Resolving the host can wait on a name lookup; here that holds up the socket
// thread and not the frame loop.
bool ParseAddress(const std::string& text, ENetAddress& out) {
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string host = text.substr(0, colon);
  std::string port = text.substr(colon + 1);
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  int value = std::stoi(port);
  if (value < 1 || value > 65535) return false;
  if (enet_address_set_host(&out, host.c_str()) != 0) return false;
  out.port = static_cast<enet_uint16>(value);
  return true;
}

// Scene objects share one number space with created objects on the wire, from kFirstSceneObjectId
// upwards. Their own ids count from 1, hence the minus one: scene object 3 travels as
// kFirstSceneObjectId + 2.
std::uint32_t WireId(ViewKey key) {
  return key.sceneObject ? net::kFirstSceneObjectId + static_cast<std::uint32_t>(key.id - 1)
                         : static_cast<std::uint32_t>(key.id);
}

// The inverse of WireId, and the two must change together: kFirstSceneObjectId + 2 reads back as
// scene object 3, while a number below kFirstSceneObjectId is taken as it is.
ViewKey KeyOf(std::uint32_t id) {
  if (id >= net::kFirstSceneObjectId)
    return ViewKey{true, static_cast<std::int32_t>(id - net::kFirstSceneObjectId + 1)};
  return ViewKey{false, static_cast<std::int32_t>(id)};
}

// Folds the relay's codes into the fewer reasons the game tells apart: three different limits
// become kLimit, and a code not listed here becomes kInvalid.
RoomFailure FailureOf(net::ResultCode code) {
  switch (code) {
    case net::ResultCode::kRoomNameTaken:
      return RoomFailure::kNameTaken;
    case net::ResultCode::kRoomNotFound:
      return RoomFailure::kNotFound;
    case net::ResultCode::kRejoinRefused:
      return RoomFailure::kRejoinRefused;
    case net::ResultCode::kRoomFull:
      return RoomFailure::kFull;
    case net::ResultCode::kRoomClosed:
      return RoomFailure::kClosed;
    case net::ResultCode::kNoMatchingRoom:
      return RoomFailure::kNoMatch;
    case net::ResultCode::kTooManyRooms:
    case net::ResultCode::kRateLimited:
    case net::ResultCode::kTooManyObjects:
      return RoomFailure::kLimit;
    case net::ResultCode::kNotWelcomed:
      return RoomFailure::kNotConnected;
    default:
      return RoomFailure::kInvalid;
  }
}

// The result waits in refusal_ until the connection closes, where it takes precedence over ENet's
// own disconnect data.
DisconnectCause CauseOfRefusal(net::ResultCode code) {
  switch (code) {
    case net::ResultCode::kVersionMismatch:
      return DisconnectCause::kVersionMismatch;
    case net::ResultCode::kNotAuthenticated:
      return DisconnectCause::kNotAuthenticated;
    case net::ResultCode::kBackendUnavailable:
      return DisconnectCause::kBackendUnavailable;
    case net::ResultCode::kRelayFull:
      return DisconnectCause::kServerFull;
    default:
      return DisconnectCause::kRefused;
  }
}

DisconnectCause CauseOfDisconnect(enet_uint32 data) {
  switch (static_cast<net::DisconnectReason>(data)) {
    case net::DisconnectReason::kVersionMismatch:
      return DisconnectCause::kVersionMismatch;
    case net::DisconnectReason::kShutdown:
      return DisconnectCause::kServerClosed;
    case net::DisconnectReason::kNotAuthenticated:
      return DisconnectCause::kNotAuthenticated;
    case net::DisconnectReason::kRelayFull:
      return DisconnectCause::kServerFull;
    case net::DisconnectReason::kNone:
      // ENet reports a peer that stopped answering with no reason at all.
      return DisconnectCause::kTimeout;
    default:
      return DisconnectCause::kRefused;
  }
}

// Requests without a case of their own, the random joins among them, end as kOther; the text of
// the event still names the message type.
event::RefusedRequest RefusedKind(std::uint8_t type) {
  switch (static_cast<net::MessageType>(type)) {
    case net::MessageType::kCreateObject:
      return event::RefusedRequest::kCreateObject;
    case net::MessageType::kDestroyObject:
      return event::RefusedRequest::kDestroyObject;
    case net::MessageType::kDestroyAll:
      return event::RefusedRequest::kDestroyAll;
    case net::MessageType::kLoadScene:
      return event::RefusedRequest::kLoadScene;
    case net::MessageType::kSetNickname:
      return event::RefusedRequest::kSetNickName;
    default:
      return event::RefusedRequest::kOther;
  }
}

// SendStreams fills messages by these sizes, so they have to keep step with what the codec writes
// for an item.
std::size_t ItemBytes(const StateItem& item) { return std::holds_alternative<bool>(item) ? 1 : 5; }

// The wire bits say the opposite of the options: a bit is set for hidden or closed, so a visible,
// open room sends 0.
std::uint8_t RoomFlags(const RoomOptions& options) {
  return static_cast<std::uint8_t>((options.isVisible ? 0 : net::kRoomHidden) |
                                   (options.isOpen ? 0 : net::kRoomClosed));
}

// The limit travels in one byte. Clamping keeps 300 at 255, where a bare cast would wrap it to 44.
std::uint8_t PlayerLimit(int maxPlayers) { return static_cast<std::uint8_t>(std::clamp(maxPlayers, 0, 255)); }

}  // namespace

// Everything the socket thread keeps: the ENet host, the connection to the
// relay (and to the host a redirect sends it to), and what the client
// learned from the relay that the requests need (rejoin tickets).
class EnetMultiplayerService::Link {
 public:
  explicit Link(EnetMultiplayerService& owner) : owner_(owner) {}
  // Runs on the socket thread as Run returns, when no further Service call will flush anything.
  // That is why the goodbye uses enet_peer_disconnect_now, which sends at once and raises no
  // event.
  ~Link() {
    for (Connection* c : {&primary_, &redirect_}) {
      if (c->peer) enet_peer_disconnect_now(c->peer, net::kClientLeavingData);
    }
    // Through the simulator too, or the relay takes the goodbye for a lost
    // connection and keeps the slot for its time-out and the player's time-to-live.
    Pump();
    // The peers are part of the host's memory, so no peer pointer may be used after this.
    if (host_) enet_host_destroy(host_);
  }

  // Each request kind needs a Do overload, or this does not compile. The request is passed as
  // non-const so that Do can move large parts out of it, as SendStreams does.
  void Handle(MultiplayerRequest& request) {
    std::visit([this](auto& r) { Do(r); }, request);
  }

  // One turn of the socket thread: sleep until a socket, a wake-up or a due simulated packet needs
  // attention, let ENet work, then act on expired deadlines.
  void Service(int wakeFd) {
    auto now = Clock::now();
    // With a host the sleep is short, because ENet does its resends, pings and time-outs only
    // while it is being serviced. Without one there is just the wake-up to wait for.
    auto wait = std::chrono::milliseconds(host_ ? 5 : 50);
    // The wake descriptor must stay at index 0, where it is looked up after the poll. If it could
    // not be created it is -1, which poll ignores; the loop then runs on the time limit alone.
    std::vector<pollfd> fds{{wakeFd, POLLIN, 0}};
    if (host_) fds.push_back({host_->socket, POLLIN, 0});
    for (Connection* c : Connections()) {
      if (!c->sim) continue;
      fds.push_back({c->sim->nearSocket(), POLLIN, 0});
      fds.push_back({c->sim->farSocket(), POLLIN, 0});
      if (auto due = c->sim->NextDue()) {
        // An overdue packet gives a wait of zero instead of a negative one, which poll would take
        // as no time limit. Rounding up matters too: 0.3 ms left becomes 1 ms, where truncation to
        // 0 would keep the loop spinning until the packet is due.
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(std::max(*due - now, Clock::duration{})));
      }
    }
    poll(fds.data(), fds.size(), static_cast<int>(wait.count()));
    if (fds[0].revents & POLLIN) {
      // Reading sets the counter back to zero, so several wake-ups collapse into one. Left unread,
      // it would make every later poll return at once.
      eventfd_t value;
      eventfd_read(wakeFd, &value);
    }
    // Packets the simulators have due must reach ENet's socket before ENet is serviced, or they
    // wait for another turn.
    Pump();
    if (host_) {
      // The waiting was done in poll, so ENet is asked with a timeout of 0 until it has no more
      // events.
      ENetEvent e;
      while (host_ && enet_host_service(host_, &e, 0) > 0) On(e);
      for (Connection* c : {&primary_, &redirect_}) {
        if (c->peer) net::BoundResends(*c->peer, PeerTimeout());
      }
    }
    // What ENet just sent enters the simulators at once.
    Pump();
    // Comes after the events, so an answer that arrived during this turn still counts before its
    // deadline is judged.
    CheckDeadlines();
  }

 private:
  // One ENet peer and, when a network is simulated, the link its packets pass through. The peer
  // pointer is not owned: clearing a Connection frees the simulator but leaves the peer to ENet,
  // so the peer has to be reset or already disconnected, or its pointer handed on, before that.
  struct Connection {
    ENetPeer* peer = nullptr;
    std::unique_ptr<SimLink> sim;
    // Open sets kConnecting, ENet's connect event kWelcoming (Hello is sent then), and the relay's
    // Welcome kReady. Ordinary requests go out only in kReady.
    enum class Phase { kNone, kConnecting, kWelcoming, kReady } phase = Phase::kNone;
    // First the limit for being welcomed; once a disconnect has been asked for, the limit for its
    // confirmation.
    Clock::time_point deadline;
  };
  // What has to be remembered between the relay's redirect and the join on the other host. The
  // kind is that of the game's own request, so a failure is reported as the answer to the call the
  // game made.
  struct Redirect {
    std::string room;
    net::Ticket ticket{};
    event::RequestKind kind = event::RequestKind::kJoin;
    bool joinLobby = false;
  };

  // At least 1, since ENet reads a timeout of 0 as a wish for its default. Open passes this as
  // both the minimum and the maximum, which is why the number of resends has no say in when a peer
  // is given up.
  enet_uint32 PeerTimeout() const {
    return static_cast<enet_uint32>(std::max<std::int64_t>(owner_.settings_.peerTimeout.count(), 1));
  }

  // Retiring connections are included because their last packets still have to pass through their
  // simulators. The pointers are for immediate use: an entry erased from retiring_ takes its
  // Connection with it.
  std::vector<Connection*> Connections() {
    std::vector<Connection*> out{&primary_, &redirect_};
    for (auto& r : retiring_) out.push_back(r.get());
    return out;
  }

  // Called on the socket thread. The lock covers just the push, and events reach TakeEvents in the
  // order they were emitted.
  void Emit(MultiplayerEvent e) {
    {
      std::lock_guard lock(owner_.mutex_);
      owner_.inbox_.push_back(std::move(e));
    }
  }

  void Pump() {
    auto now = Clock::now();
    // Both sides are raw steady_clock tick counts, as CutConnection stores them; another clock or
    // unit here would break the comparison.
    const bool cut = now.time_since_epoch().count() < owner_.cutUntil_.load();
    for (Connection* c : Connections()) {
      if (c->sim) c->sim->Pump(now, cut);
    }
  }

  bool EnsureHost() {
    // Created on the first connection attempt and then kept. If creation fails, the next Open
    // tries again.
    if (host_) return true;
    // Room for a redirect's second connection while the first winds down.
    host_ = enet_host_create(nullptr, 4, net::kChannelCount, 0, 0);
    return host_ != nullptr;
  }

  // Starts a connection; success means only that the handshake is under way, and the outcome comes
  // later as an ENet event or a passed deadline. The slot must hold no peer, since its pointer is
  // overwritten. On failure no simulator or peer is left in it.
  bool Open(Connection& c, const ENetAddress& relay) {
    if (!EnsureHost()) return false;
    ENetAddress target = relay;
    const auto& sim = owner_.settings_.netsim;
    if (sim) {
      c.sim = std::make_unique<SimLink>();
      if (!c.sim->Open(relay, *sim)) {
        c.sim.reset();
        return false;
      }
      // ENet then talks to the simulator's near side, which was opened with the relay's real
      // address.
      target = c.sim->nearAddress();
    }
    // Returns null when all of the host's peer slots are taken, which is one reason retired
    // connections have a deadline.
    c.peer = enet_host_connect(host_, &target, net::kChannelCount, 0);
    if (!c.peer) {
      c.sim.reset();
      return false;
    }
    // Gone when silent for the whole timeout, however few tries that took.
    enet_peer_timeout(c.peer, 0, PeerTimeout(), PeerTimeout());
    c.phase = Connection::Phase::kConnecting;
    c.deadline = Clock::now() + owner_.settings_.connectTimeout;
    return true;
  }

  // Empties the slot in one of two ways. With `now` the peer is reset, which tells the other side
  // nothing and raises no event, so the caller has to emit whatever the game should hear.
  // Otherwise the peer says goodbye after its queued packets and lives on in retiring_ until that
  // is confirmed or its deadline passes.
  void Retire(Connection& c, bool now) {
    if (!c.peer) {
      c = Connection{};
      return;
    }
    if (now) {
      enet_peer_reset(c.peer);
      c = Connection{};
      return;
    }
    enet_peer_disconnect_later(c.peer, net::kClientLeavingData);
    auto old = std::make_unique<Connection>(std::move(c));
    old->phase = Connection::Phase::kNone;
    old->deadline = Clock::now() + owner_.settings_.disconnectTimeout;
    retiring_.push_back(std::move(old));
    // Moving a Connection merely copies the raw peer pointer. Without this the slot would still
    // match the retired peer, and its disconnect event would be taken for the loss of a live
    // connection.
    c = Connection{};
  }

  // Returns false when nothing was queued. A message too long to encode is also reported to the
  // game, as a refused request.
  bool SendTo(Connection& c, const net::Message& message, bool reliable = true) {
    if (!c.peer) return false;
    std::vector<std::uint8_t> bytes;
    try {
      net::EncodeTo(message, bytes);
    } catch (const std::length_error& e) {
      Emit(event::RequestRefused{event::RefusedRequest::kOther, std::string("not sent: ") + e.what()});
      return false;
    }
    // ENet copies the bytes into the packet, so the local buffer may go. Without the reliable flag
    // a lost packet is not sent again, and one that arrives after a newer one is dropped.
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // On success ENet owns the packet and frees it; on failure it remains ours, hence the destroy.
    if (enet_peer_send(c.peer, reliable ? net::kReliableChannel : net::kStreamChannel, packet) != 0) {
      enet_packet_destroy(packet);
      return false;
    }
    return true;
  }
  // Nothing is kept for later: before the welcome this returns false and the message is gone.
  bool Send(const net::Message& message) {
    if (primary_.phase != Connection::Phase::kReady) return false;
    return SendTo(primary_, message);
  }

  // ---- requests ----

  void Do(request::Connect& r) {
    nickName_ = r.nickName;
    // Both fields decide the cause reported for a disconnect, so leftovers from an earlier
    // connection would mislabel the next one.
    disconnectRequested_ = false;
    refusal_.reset();
    ENetAddress relay{};
    if (!ParseAddress(owner_.settings_.address, relay) || !Open(primary_, relay)) {
      Emit(event::Disconnected{DisconnectCause::kConnectFailed});
    }
  }

  // For a welcomed or welcoming connection the Disconnected event is not emitted here but when
  // ENet confirms the goodbye or the deadline passes. In other phases, or with no connection at
  // all, the event follows at once, so the game gets its answer either way.
  void Do(request::Disconnect&) {
    Retire(redirect_, true);
    if (primary_.phase == Connection::Phase::kWelcoming || primary_.phase == Connection::Phase::kReady) {
      disconnectRequested_ = true;
      // Said so, the relay takes this for a leave for good, not a lost
      // connection whose slot (and master role) waits out the time-to-live.
      // Once what was sent before is out: the last request (the match's
      // result) must not be dropped by the goodbye.
      enet_peer_disconnect_later(primary_.peer, net::kClientLeavingData);
      primary_.deadline = Clock::now() + owner_.settings_.disconnectTimeout;
      return;
    }
    Retire(primary_, true);
    Emit(event::Disconnected{DisconnectCause::kClientRequest});
  }

  void Do(request::JoinLobby&) { Send(net::JoinLobby{}); }

  void Do(request::SetNickName& r) {
    if (auto problem = net::NicknameProblem(r.nickName)) {
      Emit(event::RequestRefused{event::RefusedRequest::kSetNickName, "nickname: " + *problem});
      return;
    }
    // Also kept for the Hello to a host the relay may redirect to later.
    nickName_ = r.nickName;
    Send(net::SetNickname{r.nickName});
  }

  // Reports the failure itself, so a caller just returns on false.
  bool NameOk(const std::string& name, std::size_t limit, event::RequestKind kind) {
    if (auto problem = net::NameProblem(name, limit)) {
      Emit(event::RoomRequestFailed{kind, RoomFailure::kInvalid, *problem});
      return false;
    }
    return true;
  }

  void Do(request::CreateRoom& r) {
    // A redirect does not say which request it answers. OnPrimaryMessage takes the kind from here,
    // so it must be set before anything is sent.
    lastRoomRequest_ = event::RequestKind::kCreate;
    // A room without a name skips the check and goes out with an empty one.
    if (r.name && !NameOk(*r.name, net::kMaxRoomNameBytes, lastRoomRequest_)) return;
    Send(net::CreateRoom{r.name.value_or(""), PlayerLimit(r.options.maxPlayers), RoomFlags(r.options)});
  }

  void Do(request::JoinRoom& r) {
    lastRoomRequest_ = event::RequestKind::kJoin;
    if (!NameOk(r.name, net::kMaxRoomNameBytes, lastRoomRequest_)) return;
    net::JoinRoom join{r.name, 0, {}};
    // Coming back needs the ticket the relay gave on the earlier join of that room. Without one
    // the request fails here and the relay is not asked.
    if (r.rejoin) {
      auto ticket = tickets_.find(r.name);
      if (ticket == tickets_.end()) {
        Emit(event::RoomRequestFailed{lastRoomRequest_, RoomFailure::kNotFound, "this player was never in " + r.name});
        return;
      }
      join.flags = net::kJoinRejoin;
      join.ticket = ticket->second;
    }
    Send(join);
  }

  // Random joins always say a rating, the unrated one when the game knows
  // none: a relay that checks tickets takes the backend's instead.
  static std::uint16_t WireRating(const std::optional<int>& rating) {
    // The rating travels in 16 bits: 70000 is sent as 65535 and -5 as 0.
    return static_cast<std::uint16_t>(std::clamp(rating.value_or(net::kDefaultRating), 0, 65535));
  }

  void Do(request::JoinRandomRoom& r) {
    lastRoomRequest_ = event::RequestKind::kJoinRandom;
    // Remembered before sending, so that a relay refusing the rated form as malformed can be asked
    // again in this one.
    unrated_ = net::JoinRandom{PlayerLimit(r.expectedMaxPlayers)};
    Send(net::JoinRandomRated{PlayerLimit(r.expectedMaxPlayers), WireRating(r.rating)});
  }

  void Do(request::JoinRandomOrCreate& r) {
    // Its one failure is a room it could not create.
    lastRoomRequest_ = event::RequestKind::kCreate;
    // Two player limits are in play: the expected one goes with the search, the other describes
    // the room to be created, with the defaults of RoomOptions when the game gave none.
    RoomOptions created = r.options.roomOptions.value_or(RoomOptions{});
    const std::uint8_t expected = PlayerLimit(r.options.expectedMaxPlayers);
    unrated_ = net::JoinRandomOrCreate{expected, PlayerLimit(created.maxPlayers), RoomFlags(created)};
    Send(net::JoinRandomOrCreateRated{expected, PlayerLimit(created.maxPlayers), RoomFlags(created),
                                      WireRating(r.rating)});
  }

  void Do(request::LeaveRoom& r) { Send(net::LeaveRoom{static_cast<std::uint8_t>(r.becomeInactive ? 1 : 0)}); }

  void Do(request::LoadScene& r) {
    if (auto problem = net::NameProblem(r.scene, net::kMaxSceneNameBytes)) {
      Emit(event::RequestRefused{event::RefusedRequest::kLoadScene, "scene name: " + *problem});
      return;
    }
    Send(net::LoadScene{r.scene});
  }

  // RoomFlags reads only the two flags, so the player limit of 0 is a mere filler.
  void Do(request::SetRoomFlags& r) { Send(net::SetRoomFlags{RoomFlags(RoomOptions{0, r.isVisible, r.isOpen})}); }
  void Do(request::ReportMatchResult& r) { Send(net::MatchResult{r.won ? net::kMatchWon : net::kMatchLost}); }

  void Do(request::CreateObject& r) {
    if (auto problem = net::NameProblem(r.object.templateName, net::kMaxTemplateNameBytes)) {
      Emit(event::RequestRefused{event::RefusedRequest::kCreateObject, "template name: " + *problem});
      return;
    }
    const auto& o = r.object;
    // The tag comes back in the relay's ObjectCreated and is handed on with that event, so a
    // creation can be matched to its request.
    Send(net::CreateObject{r.tag, o.templateName, o.position.x, o.position.y, o.position.z, o.rotationZ, o.group});
  }

  void Do(request::DestroyObject& r) { Send(net::DestroyObject{static_cast<std::uint32_t>(r.id)}); }

  void Do(request::DestroyAll&) { Send(net::DestroyAll{}); }

  // Packs entries greedily, in order, and sends a message when the next entry would not fit. The
  // items are moved out, so the request is spent afterwards.
  void Do(request::SendStreams& r) {
    if (primary_.phase != Connection::Phase::kReady) return;
    // As many entries to a message as its limits allow.
    const std::size_t budget = net::kMaxMessageBytes - net::kHeaderBytes - 1;
    net::Stream message;
    std::size_t bytes = 0;
    for (auto& entry : r.entries) {
      // Five fixed bytes for an entry, then its items: one bool and two other items make 5 + 1 + 5
      // + 5 = 16.
      std::size_t size = 5;
      for (const auto& item : entry.items) size += ItemBytes(item);
      // Such an entry fits no message, not even alone. It is skipped each time, but insert
      // succeeds only once for a view, so the game is told once and not with every stream.
      if (entry.items.size() > net::kMaxItemsPerEntry || size > budget) {
        if (oversized_.insert(entry.view).second) {
          Emit(event::RequestRefused{event::RefusedRequest::kOther,
                                     "a stream of " + std::to_string(entry.items.size()) +
                                         " items is over what one message carries; it is not sent"});
        }
        continue;
      }
      // Checked before adding, so a message stays within both limits. With a budget of 100 and 90
      // bytes gathered, an entry of 16 sends the 90 first and starts the next message.
      if (message.entries.size() == net::kMaxEntriesPerStream || bytes + size > budget) {
        SendTo(primary_, message, false);
        message.entries.clear();
        bytes = 0;
      }
      message.entries.push_back({WireId(entry.view), std::move(entry.items)});
      bytes += size;
    }
    // The loop sends only when it needs room, so the last, partly filled message is still waiting
    // here.
    if (!message.entries.empty()) SendTo(primary_, message, false);
  }

  // ---- what the relay sends ----

  void On(const ENetEvent& e) {
    // Null means a retiring connection: its messages are dropped, and its disconnect only clears
    // it away.
    Connection* c = e.peer == primary_.peer ? &primary_ : e.peer == redirect_.peer ? &redirect_ : nullptr;
    switch (e.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (c) {
          c->phase = Connection::Phase::kWelcoming;
          // The ticket is read at this moment, so a renewed one is used for redirects as well.
          SendTo(*c, net::Hello{owner_.Ticket(), nickName_});
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        auto decoded = net::Decode({e.packet->data, e.packet->dataLength});
        // The packet is freed before the message is handled, so a decoded message must own its
        // data and not point into the packet.
        enet_packet_destroy(e.packet);
        if (!decoded.message || !c) break;
        if (c == &primary_) {
          OnPrimary(*decoded.message);
        } else {
          OnRedirected(*decoded.message);
        }
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        if (c == &primary_) {
          // The order is a precedence: the game's own request, then a reason the relay spelled out
          // beforehand, then a handshake that never finished, and only then ENet's number. A
          // refusal for a version mismatch is thus reported as such whatever number the disconnect
          // carries.
          DisconnectCause cause = disconnectRequested_                               ? DisconnectCause::kClientRequest
                                  : refusal_                                         ? *refusal_
                                  : primary_.phase == Connection::Phase::kConnecting ? DisconnectCause::kConnectFailed
                                                                                     : CauseOfDisconnect(e.data);
          // ENet has already reset the peer by the time it reports the disconnect, so the slot is
          // simply cleared.
          primary_ = Connection{};
          Retire(redirect_, true);
          Emit(event::Disconnected{cause});
        } else if (c == &redirect_) {
          redirect_ = Connection{};
          FailRedirect("the room's relay host closed the connection");
        } else {
          std::erase_if(retiring_, [&](const auto& r) { return r->peer == e.peer; });
        }
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }

  void CheckDeadlines() {
    // A ready connection that nobody asked to close has no deadline; its silence is noticed by
    // ENet's peer timeout, and the old value in the field is ignored.
    auto now = Clock::now();
    // Not welcomed in time, or a disconnect the relay never confirmed.
    if (primary_.peer && (primary_.phase != Connection::Phase::kReady || disconnectRequested_) &&
        now > primary_.deadline) {
      bool asked = disconnectRequested_;
      Retire(primary_, true);
      Retire(redirect_, true);
      Emit(event::Disconnected{asked ? DisconnectCause::kClientRequest : DisconnectCause::kConnectFailed});
    }
    if (redirect_.peer && redirect_.phase != Connection::Phase::kReady && now > redirect_.deadline) {
      // Only the attempt is dropped. The primary connection stays, so the player is still with the
      // first relay when the failure is reported.
      Retire(redirect_, true);
      FailRedirect("the room's relay host did not answer");
    }
    std::erase_if(retiring_, [&](auto& r) {
      if (now <= r->deadline) return false;
      // The goodbye was never confirmed. The reset gives the peer's slot back to the host.
      if (r->peer) enet_peer_reset(r->peer);
      return true;
    });
  }

  void FailRedirect(const std::string& why) {
    // One failure is reported per redirect: whoever reports it clears redirecting_, and later
    // calls find nothing to do.
    if (!redirecting_) return;
    Emit(event::RoomRequestFailed{redirecting_->kind, RoomFailure::kNotFound, why});
    redirecting_.reset();
  }

  template <class T>
  void RoomFailed(event::RequestKind kind, const T& m) {
    Emit(event::RoomRequestFailed{kind, FailureOf(m.code), m.message});
  }

  // An overload for the exact type wins over the template that takes anything, so a message kind
  // without its own overload is quietly ignored.
  void OnPrimary(const net::Message& message) {
    std::visit([this](const auto& m) { OnPrimaryMessage(m); }, message);
  }

  void OnPrimaryMessage(const net::Welcome& m) {
    // A repeated Welcome must not announce the connection again. The Welcome from a redirect's
    // host goes to OnRedirected, so the game hears ConnectedToMaster only from the relay it
    // connected to.
    if (primary_.phase != Connection::Phase::kWelcoming) return;
    primary_.phase = Connection::Phase::kReady;
    // The relay's version of the nickname replaces the one that was asked for.
    nickName_ = m.nickname;
    Emit(event::ConnectedToMaster{m.nickname});
  }
  void OnPrimaryMessage(const net::JoinedLobby&) {
    inLobby_ = true;
    Emit(event::JoinedLobby{});
  }
  void OnPrimaryMessage(const net::LeftLobby&) { inLobby_ = false; }
  void OnPrimaryMessage(const net::RoomList& m) {
    event::RoomList list;
    list.reset = (m.flags & net::kListReset) != 0;
    for (const auto& r : m.rooms) {
      list.rooms.push_back(
          {r.name, r.playerCount, r.maxPlayers, (r.flags & net::kRoomClosed) == 0, (r.flags & net::kRoomRemoved) != 0});
    }
    Emit(std::move(list));
  }
  void OnPrimaryMessage(const net::Redirect& m) {
    ENetAddress address{};
    // Set before the connection is opened, because FailRedirect reads it. An earlier attempt is
    // dropped next, while the primary connection stays in use until the new host has let the
    // player in.
    redirecting_ = Redirect{m.room, m.ticket, lastRoomRequest_, inLobby_};
    Retire(redirect_, true);
    if (!ParseAddress(m.address, address) || !Open(redirect_, address)) {
      FailRedirect("the room's relay host " + m.address + " cannot be reached");
    }
  }
  void OnPrimaryMessage(const net::JoinedRoom& m) {
    // Joining the same room again replaces its ticket.
    tickets_[m.room] = m.rejoinTicket;
    event::JoinedRoom joined;
    joined.room.name = m.room;
    joined.room.maxPlayers = m.maxPlayers;
    joined.room.isOpen = (m.roomFlags & net::kRoomClosed) == 0;
    joined.room.isVisible = (m.roomFlags & net::kRoomHidden) == 0;
    joined.room.masterActor = m.masterActor;
    for (const auto& p : m.players) {
      joined.room.players.push_back({p.actor, p.nickname, (p.flags & net::kPlayerInactive) != 0});
    }
    joined.localActor = m.localActor;
    joined.created = (m.flags & net::kJoinedCreated) != 0;
    Emit(std::move(joined));
  }
  void OnPrimaryMessage(const net::CreateRoomFailed& m) { RoomFailed(event::RequestKind::kCreate, m); }
  void OnPrimaryMessage(const net::JoinRoomFailed& m) { RoomFailed(event::RequestKind::kJoin, m); }
  void OnPrimaryMessage(const net::JoinRandomFailed& m) { RoomFailed(event::RequestKind::kJoinRandom, m); }
  void OnPrimaryMessage(const net::LeftRoom&) { Emit(event::LeftRoom{}); }
  void OnPrimaryMessage(const net::PlayerEntered& m) {
    Emit(event::PlayerEntered{{m.player.actor, m.player.nickname, (m.player.flags & net::kPlayerInactive) != 0}});
  }
  void OnPrimaryMessage(const net::PlayerLeft& m) {
    Emit(event::PlayerLeft{m.actor, (m.flags & net::kPlayerInactive) != 0});
  }
  void OnPrimaryMessage(const net::MasterChanged& m) { Emit(event::MasterSwitched{m.actor}); }
  void OnPrimaryMessage(const net::NicknameChanged& m) {
    if (m.actor != net::kNoActor) Emit(event::NickNameChanged{m.actor, m.nickname});
  }
  void OnPrimaryMessage(const net::SceneLoaded& m) { Emit(event::SceneLoaded{m.scene}); }
  void OnPrimaryMessage(const net::ObjectCreated& m) {
    NetworkedObjectInfo info{
        static_cast<std::int32_t>(m.objectId), m.templateName, m.owner, {m.x, m.y, m.z}, m.rotation, m.group};
    Emit(event::ObjectCreated{std::move(info), m.tag});
  }
  void OnPrimaryMessage(const net::ObjectDestroyed& m) {
    Emit(event::ObjectDestroyed{static_cast<std::int32_t>(m.objectId)});
  }
  void OnPrimaryMessage(const net::AllDestroyed&) { Emit(event::AllDestroyed{}); }
  void OnPrimaryMessage(const net::RequestRefused& m) {
    // A relay of before rated joins does not know the request: the unrated
    // one it knows matches any room, which beats a quick match that never ends.
    const auto refused = static_cast<net::MessageType>(m.request);
    if ((refused == net::MessageType::kJoinRandomRated || refused == net::MessageType::kJoinRandomOrCreateRated) &&
        m.code == net::ResultCode::kMalformed && unrated_) {
      // Emptying unrated_ limits this to one fallback per join: if the unrated form is refused
      // too, the game is told.
      Send(*std::exchange(unrated_, std::nullopt));
      return;
    }
    // Reads as "type: code", with ": message" added only when the relay gave a text.
    Emit(event::RequestRefused{RefusedKind(m.request),
                               std::string(net::MessageTypeName(static_cast<net::MessageType>(m.request))) + ": " +
                                   net::ResultCodeName(m.code) + (m.message.empty() ? "" : ": " + m.message)});
  }
  void OnPrimaryMessage(const net::Stream& m) {
    // One event for each entry, in the message's order.
    for (const auto& entry : m.entries) Emit(event::StreamReceived{KeyOf(entry.objectId), 0, entry.items});
  }
  // Nothing is emitted yet; the cause is used when the connection closes.
  void OnPrimaryMessage(const net::Refused& m) { refusal_ = CauseOfRefusal(m.code); }
  // Requests never come from the relay.
  template <class T>
  void OnPrimaryMessage(const T&) {}

  // The host a redirect leads to: welcomed, into the lobby if the first host
  // had it there, then into the room; once in, it is the connection.
  void OnRedirected(const net::Message& message) {
    // Messages that arrive after the redirect has been settled are ignored.
    if (!redirecting_) return;
    if (std::holds_alternative<net::Welcome>(message)) {
      redirect_.phase = Connection::Phase::kReady;
      if (redirecting_->joinLobby) SendTo(redirect_, net::JoinLobby{});
      // Sent right behind the lobby request without waiting for its answer. SendTo is needed
      // because Send addresses the primary connection, which is still the first host.
      SendTo(redirect_, net::JoinRoom{redirecting_->room, net::kJoinPlaced, redirecting_->ticket});
    } else if (const auto* joined = std::get_if<net::JoinedRoom>(&message)) {
      // The order counts: joinLobby is read before redirecting_ is cleared, and the old primary is
      // retired before its slot is overwritten. Its later disconnect then finds it in retiring_,
      // so the game sees a join and no disconnection.
      inLobby_ = redirecting_->joinLobby;
      redirecting_.reset();
      Retire(primary_, false);
      primary_ = std::move(redirect_);
      redirect_ = Connection{};
      // From here on it is an ordinary join, which also stores the rejoin ticket.
      OnPrimaryMessage(*joined);
    } else if (const auto* failed = std::get_if<net::JoinRoomFailed>(&message)) {
      Emit(event::RoomRequestFailed{redirecting_->kind, FailureOf(failed->code), failed->message});
      redirecting_.reset();
      Retire(redirect_, false);
    } else if (const auto* refused = std::get_if<net::Refused>(&message)) {
      FailRedirect("the room's relay host refused this player: " + refused->message);
      Retire(redirect_, false);
    }
    // The lobby's own answers there were for the first host's lobby, already shown.
  }

  EnetMultiplayerService& owner_;
  ENetHost* host_ = nullptr;
  Connection primary_, redirect_;
  // Held by pointer, so a Connection stays in place while the list grows.
  std::vector<std::unique_ptr<Connection>> retiring_;
  std::optional<Redirect> redirecting_;
  std::string nickName_;
  bool disconnectRequested_ = false;
  std::optional<DisconnectCause> refusal_;
  bool inLobby_ = false;
  event::RequestKind lastRoomRequest_ = event::RequestKind::kJoin;
  // The unrated form of the last random join, for a relay that knows no other.
  std::optional<net::Message> unrated_;
  // By room name. They last as long as the socket thread, so a player can disconnect, connect
  // again and still rejoin.
  std::map<std::string, net::Ticket> tickets_;
  std::set<ViewKey> oversized_;
};

namespace {
// Ties ENet's global setup and teardown to one object, so that each happens once in the process.
struct EnetLibrary {
  EnetLibrary() { enet_initialize(); }
  ~EnetLibrary() { enet_deinitialize(); }
};
}  // namespace

// The base is built first, so settings.room is read before settings is moved from.
EnetMultiplayerService::EnetMultiplayerService(Engine& engine, Settings settings)
    : RoomClient(engine, settings.room), settings_(std::move(settings)) {
  // Built with the first service, shared by later ones and torn down at program exit.
  static EnetLibrary library;
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // Started last, because Run uses the wake descriptor at once.
  thread_ = std::thread([this] { Run(); });
}

// The flag comes before the wake-up, so the woken thread sees it. The join waits while Link says
// its goodbyes, and the descriptor is closed only when the thread no longer polls it.
EnetMultiplayerService::~EnetMultiplayerService() {
  stopping_ = true;
  Wake();
  thread_.join();
  if (wakeFd_ >= 0) close(wakeFd_);
}

// Works only with a simulated network, where Pump passes the cut on to the links; otherwise it
// returns false. A second call replaces the end time of the first and does not add to it.
bool EnetMultiplayerService::CutConnection(std::chrono::milliseconds duration) {
  if (!settings_.netsim) return false;
  cutUntil_ = (Clock::now() + duration).time_since_epoch().count();
  Wake();
  return true;
}

void EnetMultiplayerService::Wake() {
  if (wakeFd_ >= 0) eventfd_write(wakeFd_, 1);
}

void EnetMultiplayerService::Post(std::vector<MultiplayerRequest> requests) {
  {
    std::lock_guard lock(mutex_);
    for (auto& r : requests) outbox_.push_back(std::move(r));
  }
  // After the lock is released, so the woken thread does not run straight into it.
  Wake();
}

// A connect waits for its ticket, and what is asked meanwhile is held in order behind it, since
// Hello has to carry the ticket.
void EnetMultiplayerService::Send(MultiplayerRequest request) {
  if (std::holds_alternative<request::Connect>(request) && settings_.ticketSource) {
    held_.clear();
    held_.push_back(std::move(request));
    awaitingTicket_ = true;
    // Tells answers apart. A connect in round 1 that is given up moves the count to 2, so the late
    // answer for round 1 is dropped even if a new connect is waiting. The flag and the round are
    // set before the source is called, because it may answer within the call.
    const std::uint64_t round = ++ticketRound_;
    settings_.ticketSource([this, alive = std::weak_ptr<char>(alive_), round](std::string ticket) {
      // The lifetime check must stay first: once the service is gone, the other members cannot be
      // read.
      if (alive.expired() || round != ticketRound_ || !awaitingTicket_) return;
      awaitingTicket_ = false;
      ticketAt_ = Clock::now();
      {
        std::lock_guard lock(mutex_);
        // Stored before the held requests are posted, so the socket thread finds it when it writes
        // Hello. Only the ticket is locked; the held requests and the round are not, so the source
        // must answer on the game's thread.
        ticket_ = std::move(ticket);
      }
      Post(std::exchange(held_, {}));
    });
    return;
  }
  if (awaitingTicket_) {
    if (!std::holds_alternative<request::Disconnect>(request)) {
      held_.push_back(std::move(request));
      return;
    }
    // Given up before the ticket came: the connection is never opened.
    awaitingTicket_ = false;
    ++ticketRound_;
    held_.clear();
  }
  // A disconnect that ends the wait is still passed on, and Link answers it with the Disconnected
  // event.
  std::vector<MultiplayerRequest> one;
  one.push_back(std::move(request));
  Post(std::move(one));
}

// Called from the socket thread, hence the lock and the copy.
std::string EnetMultiplayerService::Ticket() const {
  std::lock_guard lock(mutex_);
  return ticket_;
}

// Asked with every TakeEvents, so renewingTicket_ is what keeps a slow source from being called
// again each frame.
void EnetMultiplayerService::RenewTicket() {
  if (!settings_.ticketSource || awaitingTicket_ || renewingTicket_ || !IsConnected() ||
      Clock::now() - ticketAt_ < settings_.ticketRenewal) {
    return;
  }
  renewingTicket_ = true;
  settings_.ticketSource([this, alive = std::weak_ptr<char>(alive_)](std::string ticket) {
    if (alive.expired()) return;
    renewingTicket_ = false;
    // Moved forward even when no ticket came, so the next attempt waits a full renewal interval
    // and not just one frame.
    ticketAt_ = Clock::now();
    // None to be had now (the backend away): the old one may still serve.
    if (ticket.empty()) return;
    std::lock_guard lock(mutex_);
    ticket_ = std::move(ticket);
  });
}

std::vector<MultiplayerEvent> EnetMultiplayerService::TakeEvents() {
  // Must precede the lock: a source that answers at once takes mutex_ itself.
  RenewTicket();  // on the frame loop, like the source's answers
  std::lock_guard lock(mutex_);
  return std::exchange(inbox_, {});
}

void EnetMultiplayerService::Run() {
  // Made here so that the ENet host and its peers are created, used and destroyed on this one
  // thread.
  Link link(*this);
  while (!stopping_) {
    std::vector<MultiplayerRequest> requests;
    {
      std::lock_guard lock(mutex_);
      // The swap keeps the lock short. Handling must happen outside it, because Emit and Ticket
      // take the same mutex.
      requests.swap(outbox_);
    }
    for (auto& r : requests) link.Handle(r);
    link.Service(wakeFd_);
  }
}

}  // namespace platform
