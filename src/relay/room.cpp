/*
 * Answers questions about a room by walking its slots in join order. A slot without a peer still
 * counts as a place: it is listed as inactive but passed over when the next active player is
 * sought.
 */
#include "relay/room.h"

namespace relay {

Slot* Room::FindSlot(std::uint16_t actor) {
  for (Slot& s : slots) {
    if (s.actor == actor) return &s;
  }
  return nullptr;
}

std::size_t Room::ActiveCount() const {
  std::size_t n = 0;
  for (const Slot& s : slots) n += s.peer != nullptr;
  return n;
}

std::uint16_t Room::NextActive(std::uint16_t actor) const {
  std::size_t at = 0;
  while (at < slots.size() && slots[at].actor != actor) ++at;
  // Starting at k = 1 tries the others first, and the modulo wraps past the end. With no slots the
  // loop never runs, so nothing is divided by zero.
  for (std::size_t k = 1; k <= slots.size(); ++k) {
    const Slot& s = slots[(at + k) % slots.size()];
    if (s.peer && s.actor != actor) return s.actor;
  }
  return net::kNoActor;
}

std::vector<net::PlayerInfo> Room::PlayerList() const {
  std::vector<net::PlayerInfo> out;
  for (const Slot& s : slots) {
    out.push_back({s.actor, static_cast<std::uint8_t>(s.peer ? 0 : net::kPlayerInactive), s.nickname});
  }
  return out;
}

std::uint16_t Room::MasterRating() const {
  for (const Slot& s : slots) {
    if (s.actor == master) return s.rating;
  }
  return net::kDefaultRating;
}

}  // namespace relay
