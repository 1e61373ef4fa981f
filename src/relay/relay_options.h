#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "relay/rating_band.h"

namespace relay {

struct RelayOptions {
  std::string host = "127.0.0.1";
  int port = 8450;
  // What redirects and the directory give other peers to reach this node's
  // hosts; the listen address unless said otherwise.
  std::string advertise;
  // The fewest ENet hosts, one thread each; more when maxPlayers needs them.
  int threads = 1;
  // Players the node is sized for; see host_plan.h.
  int maxPlayers = 20000;
  int maxPeersPerHost = 4095;
  std::string metricsHost;
  int metricsPort = -1;
  std::string backendUrl;
  // PEM file of the authority that signed an https:// backend's certificate; empty: the system's.
  std::string backendCa;
  // The file of the service credential that duel-backend shares: with it the
  // relay reports the matches it witnesses. Only the path is kept here.
  std::string serviceCredentialFile;
  std::string directoryHost;
  int directoryPort = 0;
  std::uint32_t playerTtlMs = 30000;
  std::uint32_t emptyRoomTtlMs = 10000;
  int maxMessagesPerSecond = 200;
  int roomsPerPeer = 4;
  // Time a lost connection is noticed in: the ENet peer timeout. A phone's
  // link that loses a quarter of its packets each way leaves a reliable
  // command unacknowledged for seconds now and then; half a minute of
  // silence is gone, a few seconds is not. At most the game's own time-out,
  // so that a device that finds its connection gone comes back to a free slot.
  std::uint32_t peerTimeoutMs = 30000;
  // How long a rated random join waits at most before any room will do; its
  // band widens in steps over this time (rating_band.h).
  std::uint32_t matchAnyAfterMs = kDefaultMatchAnyAfterMs;
};

// Throws std::invalid_argument with a message fit for the user.
RelayOptions ParseRelayOptions(const std::vector<std::string>& args);

extern const char* const kRelayUsage;

}  // namespace relay
