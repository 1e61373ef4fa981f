#pragma once

// For the two ENet sides of the protocol (duel-relay and the game's client);
// the protocol library itself needs no ENet.
#include <enet/enet.h>

#include <algorithm>

namespace net {

// ENet doubles a reliable command's resend timeout on every loss, without
// bound. On a link that loses a quarter of its packets each way, a command
// that needs six tries then waits half a minute for its last one, and the
// peer is dropped as silent although every try it got was answered. Bounded
// resends keep probing the link, so only a peer that stays silent for
// `timeoutMs` is taken for gone. Call it after servicing the host, at least a
// few times a second.
inline void BoundResends(ENetPeer& peer, enet_uint32 timeoutMs) {
  // A sixteenth of the timeout: the tries before it stay far below what
  // ENet's count of them (a shift of a 32-bit number) can hold.
  const enet_uint32 bound = std::max<enet_uint32>(2000, timeoutMs / 16);
  for (ENetListIterator it = enet_list_begin(&peer.sentReliableCommands);
       it != enet_list_end(&peer.sentReliableCommands); it = enet_list_next(it)) {
    auto* command = reinterpret_cast<ENetOutgoingCommand*>(it);
    command->roundTripTimeout = std::min(command->roundTripTimeout, bound);
  }
}

}  // namespace net
