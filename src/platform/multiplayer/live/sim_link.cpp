/*
 * Carries datagrams between a local ENet host and the relay through two simulators, one per
 * direction. Open binds a loopback socket facing the host and an outward one facing the relay, and
 * Pump does nothing until it succeeds. Each Pump drains both sockets into the simulators before
 * sending what is due, and NextDue gives the earliest time a held packet falls due.
 */
#include "platform/multiplayer/live/sim_link.h"

#include <algorithm>
#include <vector>

namespace platform {

bool SimLink::Open(const ENetAddress& relay, const NetSimSettings& settings) {
  relay_ = relay;
  near_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  far_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  // A failed Open leaves any socket it created to the destructor.
  if (near_ == ENET_SOCKET_NULL || far_ == ENET_SOCKET_NULL) return false;
  ENetAddress loopback{};
  enet_address_set_host_ip(&loopback, "127.0.0.1");
  loopback.port = 0;
  ENetAddress any{};
  any.host = ENET_HOST_ANY;
  any.port = 0;
  if (enet_socket_bind(near_, &loopback) != 0 || enet_socket_bind(far_, &any) != 0) return false;
  // Port 0 let the system choose, so the real port is read back for the host to connect to.
  if (enet_socket_get_address(near_, &nearAddress_) != 0) return false;
  enet_socket_set_option(near_, ENET_SOCKOPT_NONBLOCK, 1);
  enet_socket_set_option(far_, ENET_SOCKOPT_NONBLOCK, 1);
  // Each direction draws from its own sequence, both fixed by the one seed.
  NetSimSettings down = settings;
  // Seed 7 gives 7 upward and 15 downward.
  down.seed = settings.seed * 2 + 1;
  up_.emplace(settings);
  down_.emplace(down);
  return true;
}

SimLink::~SimLink() {
  if (near_ != ENET_SOCKET_NULL) enet_socket_destroy(near_);
  if (far_ != ENET_SOCKET_NULL) enet_socket_destroy(far_);
}

void SimLink::Drain(ENetSocket socket, bool fromHost, Clock::time_point now, bool cut) {
  std::vector<std::uint8_t> buffer(ENET_PROTOCOL_MAXIMUM_MTU);
  for (;;) {
    ENetAddress from{};
    ENetBuffer b{buffer.data(), buffer.size()};
    int n = enet_socket_receive(socket, &from, &b, 1);
    if (n <= 0) return;
    // Keep reading during a cut, or datagrams queued in the socket would be delivered once it
    // ends.
    if (cut) continue;
    if (fromHost) {
      // Only the client's own host uses the near socket; the first one to talk is it.
      if (!hostKnown_) {
        host_ = from;
        hostKnown_ = true;
      } else if (from.host != host_.host || from.port != host_.port) {
        continue;
      }
      up_->Submit({buffer.begin(), buffer.begin() + n}, now);
    } else {
      if (from.host != relay_.host || from.port != relay_.port) continue;
      down_->Submit({buffer.begin(), buffer.begin() + n}, now);
    }
  }
}

void SimLink::Pump(Clock::time_point now, bool cut) {
  // Open fills the simulators last, so an empty one means it has not succeeded.
  if (!up_) return;
  Drain(near_, true, now, cut);
  Drain(far_, false, now, cut);
  if (cut) {
    up_->DropInFlight();
    down_->DropInFlight();
    return;
  }
  for (auto& packet : up_->TakeDue(now)) {
    ENetBuffer b{packet.data(), packet.size()};
    enet_socket_send(far_, &relay_, &b, 1);
  }
  for (auto& packet : down_->TakeDue(now)) {
    if (!hostKnown_) continue;
    ENetBuffer b{packet.data(), packet.size()};
    enet_socket_send(near_, &host_, &b, 1);
  }
}

std::optional<SimLink::Clock::time_point> SimLink::NextDue() const {
  if (!up_) return std::nullopt;
  auto a = up_->NextDue();
  auto b = down_->NextDue();
  if (a && b) return std::min(*a, *b);
  // At most one direction holds packets here; with neither, the result is empty.
  return a ? a : b;
}

}  // namespace platform
