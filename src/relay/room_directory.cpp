/*
 * Keeps the node's view of rooms in one map by name, under one mutex. Changes that lobbies may
 * need to hear of pass through Touch, which stamps the slot with the next sequence number and
 * works out whether it is listed; ChangesSince compares those stamps with the number a host last
 * got. A removed room stays in the map as a mark until Compact drops it or a new room takes its
 * name. The private helpers take no lock themselves, so their callers must hold it.
 */
#include "relay/room_directory.h"

#include <cstdlib>

namespace relay {

// Leaves `changed` at 0 and `listed` false, so the caller must Touch the slot afterwards to give
// the new room its place in the sequence.
void RoomDirectory::Renew(Slot& slot, const DirectoryEntry& entry) {
  // A removal mark of an earlier room of the name may not have reached every
  // lobby yet: the new room inherits it, so that it still goes out.
  const bool everListed = slot.everListed;
  const std::uint64_t unlistedAt = slot.unlistedAt;
  slot = Slot{entry, 0, false};
  slot.everListed = everListed;
  slot.unlistedAt = unlistedAt;
}

// `unlistedAt` moves only on the step from listed to unlisted. A room listed at change 5 and
// removed at 8 gets 8: a host asking since 6 is sent the removal, one asking since 8 is not. A
// reserved room that takes the name at 9 keeps that 8.
void RoomDirectory::Touch(Slot& slot) {
  slot.changed = ++sequence_;
  const bool listed = !slot.removed && Listable(slot);
  if (slot.listed && !listed) slot.unlistedAt = slot.changed;
  slot.everListed = slot.everListed || listed;
  slot.listed = listed;
}

bool RoomDirectory::Taken(const std::string& name) const {
  auto it = rooms_.find(name);
  return it != rooms_.end() && !it->second.removed;
}

bool RoomDirectory::Add(DirectoryEntry entry) {
  std::lock_guard lock(mutex_);
  if (Taken(entry.name)) return false;
  entry.created = ++created_;
  Slot& slot = rooms_[entry.name];
  Renew(slot, entry);
  Touch(slot);
  // The slot was new or a removal mark before, neither of which counts as pending, so only the new
  // state is added.
  pending_ += Pending(slot);
  return true;
}

bool RoomDirectory::Settle(const std::string& name, bool claimed) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(name);
  if (it == rooms_.end() || it->second.removed) return false;
  if (!claimed) {
    // Counted out before the erase, while the entry can still be read; a claim may be for a
    // reservation too.
    pending_ -= Pending(it->second);
    rooms_.erase(it);
    return true;
  }
  it->second.entry.claiming = false;
  Touch(it->second);
  return true;
}

bool RoomDirectory::Claim(const std::string& name, int host, const net::Ticket& ticket) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(name);
  if (it == rooms_.end() || it->second.removed) return false;
  DirectoryEntry& e = it->second.entry;
  if (!e.reserved || e.host != host || e.ticket != ticket) return false;
  // Pending reads `reserved`, so the count must drop before the flag does; the other way round it
  // would subtract nothing and `pending_` would stay too high.
  pending_ -= Pending(it->second);
  e.reserved = false;
  Touch(it->second);
  return true;
}

void RoomDirectory::Update(const std::string& name, std::uint8_t players, std::uint8_t maxPlayers, std::uint8_t flags,
                           std::uint16_t rating) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(name);
  if (it == rooms_.end() || it->second.removed) return;
  DirectoryEntry& e = it->second.entry;
  // A repeated report stops here without a new sequence number, which would make every host walk
  // the map for nothing.
  if (e.players == players && e.maxPlayers == maxPlayers && e.flags == flags && e.rating == rating) return;
  const bool listedChange = e.players != players || e.maxPlayers != maxPlayers || e.flags != flags;
  e.players = players;
  e.maxPlayers = maxPlayers;
  e.flags = flags;
  e.rating = rating;
  // Lobbies show no rating: a new master's alone sends them nothing.
  if (listedChange) Touch(it->second);
}

void RoomDirectory::Remove(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(name);
  if (it == rooms_.end() || it->second.removed) return;
  // Subtracted before the mark is set, since a removed slot no longer counts as pending. The slot
  // itself stays, so that ChangesSince can still report the removal.
  pending_ -= Pending(it->second);
  it->second.removed = true;
  Touch(it->second);
}

std::vector<std::string> RoomDirectory::ExpireReservations(int host, std::int64_t nowMs) {
  std::vector<std::string> names;
  std::lock_guard lock(mutex_);
  // Every host asks on every tick; most of the time nothing waits at all.
  if (pending_ == 0) return names;
  for (auto& [name, slot] : rooms_) {
    // The deadline itself counts as expired: with 5000 set, the reservation still waits at 4999
    // and goes at 5000.
    if (slot.removed || !slot.entry.reserved || slot.entry.host != host || slot.entry.reservedUntilMs > nowMs) {
      continue;
    }
    pending_ -= Pending(slot);
    slot.removed = true;
    Touch(slot);
    names.push_back(name);
  }
  return names;
}

// Hands out a copy, which stays valid once the lock is released. Reserved rooms are found; a name
// still being claimed is not, though Contains reports it as taken.
std::optional<DirectoryEntry> RoomDirectory::Find(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(name);
  if (it == rooms_.end() || it->second.removed || it->second.entry.claiming) return std::nullopt;
  return it->second.entry;
}

bool RoomDirectory::Contains(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return Taken(name);
}

std::optional<DirectoryEntry> RoomDirectory::PickForRandomJoin(std::uint8_t expectedMaxPlayers,
                                                               const std::optional<RatingWindow>& window,
                                                               bool* anyOpen) const {
  std::lock_guard lock(mutex_);
  if (anyOpen) *anyOpen = false;
  const DirectoryEntry* best = nullptr;
  // Both ratings are ints here, so the difference may be negative before std::abs. Without a
  // window every distance is 0 and equally full rooms are decided by age alone.
  auto distance = [&](const DirectoryEntry& e) { return window ? std::abs(e.rating - window->rating) : 0; };
  for (const auto& [name, slot] : rooms_) {
    const DirectoryEntry& e = slot.entry;
    if (slot.removed || !Listable(slot) || (e.flags & net::kRoomClosed) || e.players >= e.maxPlayers) continue;
    if (expectedMaxPlayers != 0 && e.maxPlayers != expectedMaxPlayers) continue;
    // Set before the band is tested, so it also tells of rooms whose rating is too far off. For
    // rating 1200 and band 100, a room rated 1350 sets it and is then skipped.
    if (anyOpen) *anyOpen = true;
    if (window && window->band && distance(e) > *window->band) continue;
    // Player count outranks rating. Between equally full rooms rated 1250 and 1180, a search for
    // 1200 takes the second, 20 away against 50; at equal distance the lower `created` wins.
    const bool better = !best || e.players > best->players ||
                        (e.players == best->players && (distance(e) < distance(*best) ||
                                                        (distance(e) == distance(*best) && e.created < best->created)));
    if (better) best = &e;
  }
  if (!best) return std::nullopt;
  return *best;
}

net::RoomListEntry RoomDirectory::ListEntry(const Slot& slot) {
  net::RoomListEntry out;
  out.name = slot.entry.name;
  out.playerCount = slot.entry.players;
  out.maxPlayers = slot.entry.maxPlayers;
  // Of the entry's own flags only the closed one is passed on to lobbies.
  out.flags = static_cast<std::uint8_t>((slot.entry.flags & net::kRoomClosed) | (slot.removed ? net::kRoomRemoved : 0));
  return out;
}

// Appends to `out` without clearing it. The number returned is read under the same lock as the
// walk, so no change can fall between this call and the next one that starts from it.
std::uint64_t RoomDirectory::ChangesSince(std::uint64_t since, std::vector<net::RoomListEntry>& out) const {
  std::lock_guard lock(mutex_);
  // Every host asks four times a second: a walk over every room, under the
  // lock the others' timers wait for, only when something did change.
  if (since >= sequence_) return sequence_;
  for (const auto& [name, slot] : rooms_) {
    if (slot.changed <= since) continue;
    if (slot.listed) {
      out.push_back(ListEntry(slot));
    } else if (slot.everListed && slot.unlistedAt > since) {
      // Gone, hidden or reserved again: a removal for lobbies that may hold it.
      net::RoomListEntry gone = ListEntry(slot);
      // ListEntry marks only removed slots; a room that was hidden or reserved again needs the
      // flag set here.
      gone.flags |= net::kRoomRemoved;
      out.push_back(gone);
    }
  }
  return sequence_;
}

std::vector<net::RoomListEntry> RoomDirectory::Listed() const {
  std::lock_guard lock(mutex_);
  std::vector<net::RoomListEntry> out;
  for (const auto& [name, slot] : rooms_) {
    if (!slot.removed && Listable(slot)) out.push_back(ListEntry(slot));
  }
  return out;
}

std::uint64_t RoomDirectory::sequence() const {
  std::lock_guard lock(mutex_);
  return sequence_;
}

// Reserved and hidden rooms are included; names still being claimed are left out.
std::vector<DirectoryEntry> RoomDirectory::Local() const {
  std::lock_guard lock(mutex_);
  std::vector<DirectoryEntry> out;
  for (const auto& [name, slot] : rooms_) {
    if (!slot.removed && !slot.entry.claiming && slot.entry.host >= 0) out.push_back(slot.entry);
  }
  return out;
}

void RoomDirectory::ReplaceRemote(const std::vector<DirectoryEntry>& remote) {
  std::lock_guard lock(mutex_);
  std::map<std::string, const DirectoryEntry*> incoming;
  // Holds pointers into `remote`; when a name occurs twice the later entry wins.
  for (const DirectoryEntry& e : remote) incoming[e.name] = &e;
  // The first pass marks the remote rooms that are gone, the second adds or updates the rest.
  // Marking instead of erasing keeps the iteration valid and lets lobbies hear of the removal.
  for (auto& [name, slot] : rooms_) {
    if (slot.entry.host >= 0 || slot.removed) continue;
    auto it = incoming.find(name);
    if (it == incoming.end()) {
      slot.removed = true;
      Touch(slot);
    }
  }
  for (const auto& [name, e] : incoming) {
    auto it = rooms_.find(name);
    if (it != rooms_.end() && !it->second.removed && it->second.entry.host >= 0) continue;  // ours wins here
    if (it != rooms_.end() && !it->second.removed) {
      DirectoryEntry& held = it->second.entry;
      if (held.players == e->players && held.maxPlayers == e->maxPlayers && held.flags == e->flags &&
          held.address == e->address && held.rating == e->rating) {
        continue;
      }
      // The local creation number survives the overwrite, so an update does not change the room's
      // age in random joins.
      const std::uint64_t created = held.created;
      held = *e;
      held.host = -1;
      held.created = created;
      Touch(it->second);
      continue;
    }
    Slot& slot = rooms_[name];
    Renew(slot, *e);
    // A host index from another node means nothing here. With -1 the slot never counts as pending,
    // which is why `pending_` is left alone in this method.
    slot.entry.host = -1;
    slot.entry.created = ++created_;
    Touch(slot);
  }
}

void RoomDirectory::Compact(std::uint64_t keep) {
  std::lock_guard lock(mutex_);
  // Also keeps the unsigned subtraction below from wrapping round.
  if (sequence_ < keep) return;
  // The last `keep` changes stay: a host that has not looked for a while
  // still sees those removals.
  const std::uint64_t newestForgotten = sequence_ - keep;
  // With `sequence_` 250 and `keep` 100, marks last changed at 150 or before go and those from 151
  // on stay. Live rooms are kept however old their last change is.
  for (auto it = rooms_.begin(); it != rooms_.end();) {
    if (it->second.removed && it->second.changed <= newestForgotten) {
      it = rooms_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace relay
