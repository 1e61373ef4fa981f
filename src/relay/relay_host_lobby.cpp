/*
 * Sends peers in the lobby the room list, whole or only as changes, and SendList cuts either into
 * messages. listedSequence_ is one position in the directory's changes for the entire host, so a
 * peer has to start from a full list.
 */
#include "relay/relay_host.h"

#include <algorithm>

namespace relay {
namespace {

// Entries of one RoomList message: each at most 1 + 64 + 3 bytes.
constexpr std::size_t kListEntriesPerMessage = (net::kMaxMessageBytes - net::kHeaderBytes - 2) / 68;

}  // namespace

// ---- Lobby -------------------------------------------------------------------

void RelayHost::SendList(PeerState& p, std::uint8_t flags, const std::vector<net::RoomListEntry>& rooms) {
  // Runs at least once, so a full list without rooms still delivers its reset flag.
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

}  // namespace relay
