#pragma once

#include <enet/enet.h>

#include <optional>

#include "platform/multiplayer/net_sim.h"

namespace platform {

// The network simulator in the client's path to one relay address: the ENet
// host talks to a loopback socket of the link, which passes every datagram
// through a simulator each way. ENet's own resends and ordering then face
// the loss, delay and disorder as they would on a bad network.
class SimLink {
 public:
  using Clock = NetworkSimulator::Clock;

  // False when the sockets cannot be opened.
  bool Open(const ENetAddress& relay, const NetSimSettings& settings);
  ~SimLink();

  // Where the ENet host should connect instead of the relay.
  const ENetAddress& nearAddress() const { return nearAddress_; }
  const ENetAddress& relay() const { return relay_; }
  ENetSocket nearSocket() const { return near_; }
  ENetSocket farSocket() const { return far_; }

  // Takes what both sockets hold and sends what is due. While `cut`, every
  // datagram either way is lost, those in flight included: no network at all.
  void Pump(Clock::time_point now, bool cut = false);
  std::optional<Clock::time_point> NextDue() const;

 private:
  void Drain(ENetSocket socket, bool fromHost, Clock::time_point now, bool cut);

  ENetSocket near_ = ENET_SOCKET_NULL;
  ENetSocket far_ = ENET_SOCKET_NULL;
  ENetAddress nearAddress_{};
  ENetAddress relay_{};
  ENetAddress host_{};
  bool hostKnown_ = false;
  std::optional<NetworkSimulator> up_, down_;
};

}  // namespace platform
