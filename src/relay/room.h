#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "net/messages.h"

namespace relay {

struct PeerState;

// A player's place in a room. An inactive slot has no peer and waits for its
// player until `inactiveUntilMs`.
struct Slot {
  std::uint16_t actor = 0;
  std::string nickname;
  PeerState* peer = nullptr;
  std::int64_t inactiveUntilMs = 0;
  net::Ticket rejoinTicket{};
  std::uint16_t rating = net::kDefaultRating;
};

// A networked object and the last stream entry its owner sent.
struct NetObject {
  net::ObjectCreated created;
  std::vector<net::StreamItem> lastItems;
  bool streamed = false;
};

// A room on one host; only that host's thread touches it.
struct Room {
  std::string name;
  std::uint8_t maxPlayers = 0;
  std::uint8_t flags = 0;
  // Join order.
  std::vector<Slot> slots;
  std::uint16_t nextActor = 1;
  std::uint16_t master = net::kNoActor;
  std::string scene;
  std::uint32_t loadNumber = 0;
  // By id: creation order, since ids only grow.
  std::map<std::uint32_t, NetObject> objects;
  std::uint32_t nextObjectId = 1;
  std::map<std::uint32_t, std::vector<net::StreamItem>> sceneStreams;
  // When the last slot went; -1 while any is left.
  std::int64_t emptySinceMs = -1;

  Slot* FindSlot(std::uint16_t actor);
  std::size_t ActiveCount() const;
  // The active player after `actor` in join order, wrapping; kNoActor if none.
  std::uint16_t NextActive(std::uint16_t actor) const;
  std::vector<net::PlayerInfo> PlayerList() const;
  // What rated random joins compare with: the master's rating.
  std::uint16_t MasterRating() const;
};

}  // namespace relay
