/*
 * Places players in rooms and takes them out again. Requests to create or join pass Busy, then end
 * in Enter or Rejoin, which both go through Seat, or in a Redirect to the host that has the room;
 * a create may first wait in claims_ until SettleClaims, and a rated join in searching_ until
 * RetrySearches. The directory holds names and counts, rooms_ the rooms themselves, so code that
 * changes slots, master or flags calls Publish afterwards. Vacate and RemoveSlot empty slots, and
 * ExpireRooms drops what has run out of time, looking only at rooms named in expiring_.
 */
#include "relay/relay_host.h"

#include "net/text_rules.h"
#include "relay/rating_band.h"
#include "relay/relay_node.h"

namespace relay {
namespace {

using net::MessageType;
using net::ResultCode;

// How long a name is held on another host for its creator to follow the redirect: a room asked for
// at 5,000 ms is reserved until 15,000. Keep it above the claim wait, or a reservation could lapse
// before SettleClaims confirms it.
constexpr std::int64_t kReservationMs = 10000;

}  // namespace

// ---- Rooms -------------------------------------------------------------------

void RelayHost::Fail(PeerState& p, MessageType request, ResultCode code, const std::string& message) {
  switch (request) {
    case MessageType::kCreateRoom:
      return Send(p, net::CreateRoomFailed{code, message});
    case MessageType::kJoinRandom:
    case MessageType::kJoinRandomRated:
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
  // Names gone from the directory are dropped first, so the limit counts rooms that exist: with a
  // limit of 3 and three created, one of them expired, two remain and another is allowed.
  std::erase_if(p.createdRooms, [&](const std::string& name) { return !directory_.Contains(name); });
  return static_cast<int>(p.createdRooms.size()) < options_.roomsPerPeer;
}

Room& RelayHost::MakeRoom(const std::string& name, std::uint8_t maxPlayers, std::uint8_t flags) {
  auto room = std::make_unique<Room>();
  room->name = name;
  room->maxPlayers = maxPlayers;
  room->flags = flags;
  Room& ref = *room;
  // The name must not be in rooms_ yet: assigning over an entry would destroy a Room that peers
  // may still point to. Callers rely on the directory for this, where the name was added or
  // claimed first.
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
  // The room is not made here. The entry reserves its name, and the ticket sent in the Redirect is
  // what the creator shows in a placed JoinRoom on the target, where the reservation is claimed.
  if (&target != this) {
    entry.reserved = true;
    entry.ticket = RelayNode::NewTicket();
    entry.reservedUntilMs = nowMs + kReservationMs;
  }
  // Without a claim the name is final at once. That is the case when the directory is not shared,
  // and for an unnamed room while it is away.
  entry.claiming = node_.SharesDirectory() && !away;
  // A name the player chose gets one try. Drawn names get ten, attempts 0 to 9, because Add can
  // still refuse a name that Contains did not find a moment before.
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

// Sends the failure itself, so a caller only has to return on true. Together the three checks keep
// a peer to one room, one pending create or one waiting search at a time.
bool RelayHost::Busy(PeerState& p, MessageType request) {
  if (p.room) {
    Fail(p, request, ResultCode::kAlreadyInRoom, "already in room \"" + p.room->name + "\"");
  } else if (p.creating) {
    Fail(p, request, ResultCode::kAlreadyInRoom, "a room this player asked for is being created");
  } else if (p.search) {
    Fail(p, request, ResultCode::kAlreadyInRoom, "a random join of this player waits for a room");
  }
  return p.room || p.creating || p.search;
}

void RelayHost::StartClaim(PeerState& p, DirectoryEntry entry, bool named, int attempt, std::int64_t nowMs) {
  p.creating = true;
  NameClaims::Claim claim{p.id, std::move(entry), named, attempt, nowMs + RedisDirectory::kClaimWaitMs, {}};
  // The name is read from claim.entry because entry has been moved from. The stamp is kept for
  // ReleaseName, should the claim be undone.
  claim.stamp = node_.ClaimName(index_, claims_.NextId(), claim.entry.name);
  claims_.Add(std::move(claim));
}

// Finishes or undoes the creates whose claims have settled. A claimed name is kept, and so is a
// drawn one when the directory was unavailable; a named room fails in that case. A drawn name that
// is taken is drawn again.
void RelayHost::SettleClaims(std::int64_t nowMs) {
  for (NameClaims::Settled& s : claims_.Take(nowMs)) {
    DirectoryEntry& entry = s.claim.entry;
    // Looked up by id, as the peer may have gone or begun closing while the claim was out; the
    // name is then given up and nobody is answered.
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
          // Only the name changes; host, ticket and flags stay as first chosen. Attempts run from
          // 0 to 8, so the ninth taken name ends in kRoomNameTaken.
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
  // Without a room here there are two ways on: a placed join claims the reservation made for it,
  // or the joiner is sent to the host that has the room. To anyone else a reserved name is
  // reported as not found, since its room does not exist yet.
  if (local == rooms_.end()) {
    auto entry = directory_.Find(m.name);
    if (placed && entry && entry->reserved && directory_.Claim(m.name, index_, m.ticket)) {
      return Enter(p, MakeRoom(m.name, entry->maxPlayers, entry->flags), true, nowMs);
    }
    // The joiner's own ticket goes along, so that a rejoin can still match its slot on the other
    // host.
    if (entry && !entry->reserved && Redirected(p, *entry, m.ticket)) return;
    return Fail(p, request, ResultCode::kRoomNotFound, "no room is named \"" + m.name + "\"");
  }
  Room& room = *local->second;
  // A ticket that matches an unoccupied slot brings the player back to it, past the closed and
  // full checks, as the slot is already counted. With no match a rejoin is refused, but a placed
  // join goes on as an ordinary one.
  if (rejoin || placed) {
    for (Slot& slot : room.slots) {
      if (!slot.peer && slot.rejoinTicket == m.ticket) return Rejoin(p, room, slot);
    }
    if (rejoin) return Fail(p, request, ResultCode::kRejoinRefused, "no slot waits for this player in the room");
  }
  if (room.flags & net::kRoomClosed) return Fail(p, request, ResultCode::kRoomClosed, "the room is closed");
  // Inactive slots count: three players and one slot kept for a rejoin fill a room of four.
  if (room.slots.size() >= room.maxPlayers) return Fail(p, request, ResultCode::kRoomFull, "the room is full");
  Enter(p, room, false, nowMs);
}

RelayHost::RandomPick RelayHost::PickRandomRoom(PeerState& p, std::uint8_t expectedMaxPlayers,
                                                const std::optional<RatingWindow>& window) {
  bool anyOpen = false;
  auto entry = directory_.PickForRandomJoin(expectedMaxPlayers, window, &anyOpen);
  if (!entry) return {nullptr, false, anyOpen};
  if (Redirected(p, *entry, net::Ticket{})) return {nullptr, true, true};
  // The directory names only rooms this thread made, but a stale entry is
  // no reason to fall over.
  auto local = rooms_.find(entry->name);
  return {local == rooms_.end() ? nullptr : local->second.get(), false, true};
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

void RelayHost::OnRatedSearch(PeerState& p, PeerState::RatedSearch search, std::uint16_t claimedRating,
                              std::int64_t nowMs) {
  const bool orCreate = search.request == MessageType::kJoinRandomOrCreateRated;
  if (Busy(p, orCreate ? MessageType::kCreateRoom : search.request)) return;
  // A relay that checks tickets has the backend's rating: a device's own
  // claim counts only where nobody could contradict it.
  if (options_.backendUrl.empty()) p.rating = claimedRating;
  // Set before the first step, which reads it. Only a search that this step leaves open joins
  // searching_.
  p.search = search;
  if (!StepSearch(p, nowMs)) searching_.push_back(p.id);
}

bool RelayHost::StepSearch(PeerState& p, std::int64_t nowMs) {
  const PeerState::RatedSearch search = *p.search;
  const std::optional<int> band = RatingBand(nowMs - search.startedMs, options_.matchAnyAfterMs);
  const RandomPick pick = PickRandomRoom(p, search.expectedMaxPlayers, RatingWindow{p.rating, band});
  // Waits only while a band still limits the choice and some room has space. With no open room at
  // all the search ends at once, in a new room or a failure, and so it does when RatingBand gives
  // no band.
  if (!pick.room && !pick.redirected && band && pick.anyOpen) {
    // Rooms there are, none near enough yet: the band widens while it waits.
    return false;
  }
  // Must come before OnCreateRoom, whose Busy check refuses a peer with a search.
  p.search.reset();
  if (pick.redirected) return true;
  if (pick.room) {
    Enter(p, *pick.room, false, nowMs);
  } else if (search.request == MessageType::kJoinRandomOrCreateRated) {
    OnCreateRoom(p, net::CreateRoom{"", search.createMaxPlayers, search.createFlags}, nowMs);
  } else {
    Fail(p, search.request, ResultCode::kNoMatchingRoom, "no open room has space");
  }
  return true;
}

void RelayHost::RetrySearches(std::int64_t nowMs) {
  // StepSearch must not add to searching_, directly or through the calls it makes, while erase_if
  // walks it.
  std::erase_if(searching_, [&](std::uint64_t id) {
    auto it = peers_.find(id);
    if (it == peers_.end() || !it->second->search) return true;
    PeerState& p = *it->second;
    if (p.phase != PeerState::Phase::kWelcomed) {
      p.search.reset();
      return true;
    }
    return StepSearch(p, nowMs);
  });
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
  slot.rating = p.rating;
  room.emptySinceMs = -1;
  p.room = &room;
  p.actor = slot.actor;
  // A room whose players all went is taken over by the first to come.
  if (room.master == net::kNoActor) room.master = slot.actor;
  // Comes after the master is set, because the master's rating is published too.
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

void RelayHost::OnLeaveRoom(PeerState& p, const net::LeaveRoom& m, std::int64_t nowMs) {
  if (!p.room) {
    return Refuse(p, MessageType::kLeaveRoom, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  }
  Vacate(*p.room, p.actor, m.becomeInactive != 0 && options_.playerTtlMs > 0, nowMs);
  Send(p, net::LeftRoom{});
  // PushLobby skips peers in a room, so the changes of that time were missed and only a full list
  // puts the player right.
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
    // With a playerTtlMs of 30,000, a player leaving at 100,000 has its slot until 130,000.
    slot->inactiveUntilMs = nowMs + options_.playerTtlMs;
    expiring_.insert(room.name);
    SendToRoom(room, net::PlayerLeft{actor, net::kPlayerInactive});
  } else {
    // Erases the slot, so the slot pointer must not be used from here on.
    RemoveSlot(room, actor);
  }
  if (nextMaster != room.master) {
    // When there is no next master the role stays vacant and no event goes out; Seat gives it to
    // the next player to come.
    room.master = nextMaster;
    if (nextMaster != net::kNoActor) SendToRoom(room, net::MasterChanged{nextMaster});
  }
  if (room.slots.empty()) {
    // An inactive slot keeps the room from being empty, so the empty-room time starts only once
    // the last slot is gone.
    room.emptySinceMs = nowMs;
    expiring_.insert(room.name);
  }
  Publish(room);
}

// Removes a player for good, telling the room of its objects first and then of the player. Master,
// directory and empty time are left to the callers: Vacate handles all three, ExpireRooms the last
// two, since Vacate moved the role on when the slot went inactive.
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
  directory_.Update(room.name, static_cast<std::uint8_t>(room.slots.size()), room.maxPlayers, room.flags,
                    room.MasterRating());
}

void RelayHost::ExpireRooms(std::int64_t nowMs) {
  for (auto name = expiring_.begin(); name != expiring_.end();) {
    auto it = rooms_.find(*name);
    if (it == rooms_.end()) {
      name = expiring_.erase(name);
      continue;
    }
    Room& room = *it->second;
    // Collected first, because RemoveSlot erases from the slots being walked.
    std::vector<std::uint16_t> expired;
    bool waiting = false;
    for (const Slot& s : room.slots) {
      if (!s.peer && s.inactiveUntilMs <= nowMs) expired.push_back(s.actor);
      waiting = waiting || (!s.peer && s.inactiveUntilMs > nowMs);
    }
    for (std::uint16_t actor : expired) RemoveSlot(room, actor);
    if (!expired.empty()) {
      // The empty-room time starts now, not when the player left. With emptyRoomTtlMs at 0 the
      // room goes in this same pass.
      if (room.slots.empty()) room.emptySinceMs = nowMs;
      Publish(room);
    }
    if (room.slots.empty() && nowMs - room.emptySinceMs >= options_.emptyRoomTtlMs) {
      // Reads room.name, so it must come before the erase, which destroys the Room.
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

void RelayHost::OnSetRoomFlags(PeerState& p, const net::SetRoomFlags& m) {
  const MessageType request = MessageType::kSetRoomFlags;
  if (!p.room) return Refuse(p, request, ResultCode::kNotInRoom, Drop::kNotInRoom, "not in a room");
  if (p.room->master != p.actor) {
    return Refuse(p, request, ResultCode::kNotMaster, Drop::kNotMaster, "only the master client sets the room's flags");
  }
  if (m.flags & ~(net::kRoomHidden | net::kRoomClosed)) {
    return Refuse(p, request, ResultCode::kInvalidOption, Drop::kMalformed, "unknown room flags");
  }
  // Replaces both flags at once: sending only kRoomClosed also drops kRoomHidden.
  p.room->flags = m.flags;
  // The directory carries the change to the lobbies and the other nodes.
  Publish(*p.room);
}

}  // namespace relay
