#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/messages.h"

namespace relay {

// One room as the lobby and the matchmaking see it.
struct DirectoryEntry {
  std::string name;
  // host:port of the ENet host the room lives on.
  std::string address;
  // Index of this node's host holding it; -1 for a room of another node.
  int host = -1;
  std::uint8_t players = 0;
  std::uint8_t maxPlayers = 0;
  std::uint8_t flags = 0;  // net::kRoomHidden, net::kRoomClosed
  // The skill rating of the room's master, for rated random joins.
  std::uint16_t rating = net::kDefaultRating;
  // A create placed on another host waits for its creator there.
  bool reserved = false;
  net::Ticket ticket{};
  std::int64_t reservedUntilMs = 0;
  // The name waits for the shared directory's answer: taken here, but
  // listed nowhere, found by no join and not published.
  bool claiming = false;
  // Order of creation, for "fullest first, then oldest".
  std::uint64_t created = 0;
};

// A rated random join: rooms whose master is within `band` of `rating`; any
// rating without a band.
struct RatingWindow {
  int rating = net::kDefaultRating;
  std::optional<int> band;
};

// The rooms every host of the node can see: the node's own and, with a
// shared directory, every other node's. Names are unique across it. Host
// threads call it concurrently; each call takes the lock briefly.
class RoomDirectory {
 public:
  // Adds a room of this node; false when the name is taken.
  bool Add(DirectoryEntry entry);
  // The shared directory answered a claim made with Add: the room becomes
  // what its entry says, or its name is free again as if it was never taken
  // (nobody saw it). False when the entry has gone meanwhile.
  bool Settle(const std::string& name, bool claimed);
  // A reservation made for `host` with `ticket` becomes its room; false when
  // there is none (expired, or another ticket).
  bool Claim(const std::string& name, int host, const net::Ticket& ticket);
  void Update(const std::string& name, std::uint8_t players, std::uint8_t maxPlayers, std::uint8_t flags,
              std::uint16_t rating = net::kDefaultRating);
  void Remove(const std::string& name);
  // Drops reservations of `host` whose creator never came; returns their names.
  std::vector<std::string> ExpireReservations(int host, std::int64_t nowMs);

  std::optional<DirectoryEntry> Find(const std::string& name) const;
  // The fullest visible open room with space (then, with a window, the
  // nearest rating; then the oldest), whose player limit is
  // `expectedMaxPlayers` unless that is 0, and whose master's rating is in
  // `window` when one is given. `anyOpen`, when given, tells whether any
  // such room has space whatever its rating: in the same walk, since a
  // held search asks both four times a second.
  std::optional<DirectoryEntry> PickForRandomJoin(std::uint8_t expectedMaxPlayers,
                                                  const std::optional<RatingWindow>& window = std::nullopt,
                                                  bool* anyOpen = nullptr) const;
  bool Contains(const std::string& name) const;

  // Entries of listed rooms changed since `since`, and one removal (with
  // net::kRoomRemoved) for each room that stopped being listed since then;
  // returns the sequence to ask from next time.
  std::uint64_t ChangesSince(std::uint64_t since, std::vector<net::RoomListEntry>& out) const;
  std::vector<net::RoomListEntry> Listed() const;
  std::uint64_t sequence() const;

  // This node's rooms, for publishing to the shared directory.
  std::vector<DirectoryEntry> Local() const;
  // Replaces every room of other nodes with `remote`.
  void ReplaceRemote(const std::vector<DirectoryEntry>& remote);
  // Forgets removal marks older than `keep` changes, so the map does not grow.
  void Compact(std::uint64_t keep);

 private:
  struct Slot {
    DirectoryEntry entry;
    std::uint64_t changed = 0;
    bool removed = false;
    // Whether lobbies may hold the room: it is listable now (as of its last
    // change), and it ever was; the change at which it last stopped being
    // listable, so that its removal is sent once and a room that was never
    // listed is never sent at all.
    bool listed = false;
    bool everListed = false;
    std::uint64_t unlistedAt = 0;
  };
  // A reservation of this node's that has not been claimed yet.
  static bool Pending(const Slot& slot) { return !slot.removed && slot.entry.reserved && slot.entry.host >= 0; }
  static bool Listable(const Slot& slot) {
    return !slot.entry.reserved && !slot.entry.claiming && !(slot.entry.flags & net::kRoomHidden);
  }
  static net::RoomListEntry ListEntry(const Slot& slot);
  void Touch(Slot& slot);
  static void Renew(Slot& slot, const DirectoryEntry& entry);
  bool Taken(const std::string& name) const;

  mutable std::mutex mutex_;
  std::map<std::string, Slot> rooms_;
  std::uint64_t sequence_ = 0;
  std::uint64_t created_ = 0;
  // Slots that are Pending.
  std::size_t pending_ = 0;
};

}  // namespace relay
