#pragma once

namespace relay {

// How a node's players are spread over its ENet hosts. ENet walks every peer
// of a host on each service call and holds at most 4095, so a node that is to
// hold many players runs several hosts, each sized for its part.
struct HostPlan {
  int hosts = 1;
  // Players a host is meant to hold: the node's players over its hosts.
  int share = 0;
  // Players a host welcomes at most: its share and an eighth more, for rooms
  // that are not placed evenly. The next Hello is refused as relay-full.
  int playersPerHost = 0;
  // ENet peers of a host: its players and a sixteenth more, for connections
  // that have not said Hello yet and for telling newcomers that it is full.
  int peersPerHost = 0;
};

// The fewest hosts (at least `minHosts`) of at most `maxPeersPerHost` peers
// that hold `maxPlayers`. Throws std::invalid_argument, in words fit for the
// user, when more than kMaxHosts would be needed.
HostPlan PlanHosts(int maxPlayers, int maxPeersPerHost, int minHosts);

constexpr int kMaxHosts = 64;

}  // namespace relay
