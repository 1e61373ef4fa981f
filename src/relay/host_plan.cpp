/*
 * Finds the smallest host count whose peers per host fit the limit, trying one more host at a
 * time. For 1000 players and 400 peers, two hosts would need 599 peers each; three give a share of
 * 334, 376 players and exactly 400 peers.
 */
#include "relay/host_plan.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace relay {
namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

HostPlan PlanHosts(int maxPlayers, int maxPeersPerHost, int minHosts) {
  for (int hosts = std::max(1, minHosts); hosts <= kMaxHosts; ++hosts) {
    HostPlan plan;
    plan.hosts = hosts;
    plan.share = CeilDiv(std::max(1, maxPlayers), hosts);
    plan.playersPerHost = plan.share + CeilDiv(plan.share, 8);
    plan.peersPerHost = plan.playersPerHost + CeilDiv(plan.playersPerHost, 16);
    if (plan.peersPerHost <= maxPeersPerHost) return plan;
  }
  throw std::invalid_argument(std::to_string(maxPlayers) + " players need more than " + std::to_string(kMaxHosts) +
                              " hosts of " + std::to_string(maxPeersPerHost) +
                              " peers; lower --max-players or raise --max-peers-per-host");
}

}  // namespace relay
